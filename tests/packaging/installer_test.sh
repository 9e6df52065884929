#!/usr/bin/env bash
# installer_test.sh SETUP.exe NAME PRODUCT_NAME APP_ID VERSION
# The installer under Wine in a fresh prefix, as a user meets it: its pages (welcome, licence, folder, finish
# that starts the program); the program, its Start-menu shortcut and its "Apps & features" entry; a running
# copy closed before an upgrade or an uninstall (asked first when not silent: close, retry or cancel), and one
# that will not close left alone with a failing exit status; an upgrade that goes where a /D= install went;
# the program's version record naming the publisher of the uninstall entry; an uninstall without a trace that
# leaves the folders it found.
set -euo pipefail
setup=$(realpath "$1") name=$2 product=$3 app_id=$4 version=$5
dialog_source=$(dirname "$(realpath "$0")")/installer_dialog.cpp

source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools Xvfb openbox xwininfo xprop wineserver strings wrestool x86_64-w64-mingw32-g++
source "$(dirname "$0")/desktop_session.sh"
start_desktop
start_wine

dialog=$session_work/installer_dialog.exe
x86_64-w64-mingw32-g++ -O1 -static -o "$dialog" "$dialog_source" || { echo "cannot build $dialog_source"; exit 1; }

uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app_id"
registry_value() { "$wine" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v key="$1" '$1 == key { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_variable() { "$wine" cmd /c echo "%$1%" | tr -d '\r'; }

local_programs=$(unix_path "$(windows_variable LOCALAPPDATA)\\Programs")
default_folder=$local_programs/$product
shortcut=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")/$product.lnk
# A folder of the user's own, for an install with /D=.
chosen='C:\Tools\SplitSecond'
tools=$(unix_path 'C:\Tools')
mkdir -p "$tools"

# Every file and folder of the user's drive but the temporary ones, to compare after uninstalling.
drive_files() { (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -print | sort); }
drive_files >"$session_work/before"
# What an install consists of, down to each file's time of change, and the registry entry.
install_state() {
  (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -printf '%p %s %T@\n' | sort)
  "$wine" reg query "$uninstall_key" 2>/dev/null | tr -d '\r'
}

# Starts the installed program from folder $1 (Windows path) and prints its window's id.
start_installed() {
  "$wine" "$1\\$name.exe" >>"$session_work/program.log" 2>&1 &
  session_pids+=($!)
  wait_for_window Form1 60
}
# The installer's own dialogs, titled as NSIS titles them.
setup_title="$product Setup"
page_shows() { "$wine" "$dialog" texts "$setup_title" | tr -d '\r' | grep -qF -- "$1"; }
wait_for_page() { wait_for 60 page_shows "$1"; }
press_next() { "$wine" "$dialog" press "$setup_title" 1 >/dev/null 2>&1; }

# A copy left running would keep Wine from ever finishing: reported, and ended here.
stop_if_still_running() {
  viewable_window Form1 >/dev/null || return 0
  fail "$1"
  wineserver -k || true
}

check_installed_into() {
  local folder=$1 file
  for file in "$name.exe" LICENSE.txt THIRD-PARTY-NOTICES.txt README.txt uninstall.exe; do
    [[ -f $folder/$file ]] || fail "no $file in $folder"
  done
  [[ $(unix_path "$(registry_value InstallLocation)") == "$folder" ]] ||
    fail "the uninstall entry points at '$(registry_value InstallLocation)', not $folder"
}

# 1. Interactively, page by page: welcome, the MIT licence, the folder, and a finish page that starts the program.
"$wine" "$setup" >"$session_work/setup.log" 2>&1 &
setup_pid=$!
session_pids+=($setup_pid)
pages_ok=1
for page in "Welcome to $product Setup" "MIT License" "Destination Folder" "Start $product"; do
  if ! wait_for_page "$page"; then
    fail "the installer showed no page with '$page'; it shows: $("$wine" "$dialog" texts "$setup_title" | tr '\r\n' '  ')"
    pages_ok=0
    break
  fi
  press_next || fail "cannot press the button of the page with '$page'"
done
if ((pages_ok)); then
  wait "$setup_pid" || fail "the interactive installer exited with $?"
  window=$(wait_for_window Form1 60) || fail "the finish page did not start the program"
else
  kill "$setup_pid" 2>/dev/null || true
  wineserver -k || true
  exit 1
fi
wineserver -k || true  # the program the finish page started
wineserver -w

location=$(registry_value InstallLocation)
[[ -n $location ]] || { echo "FAIL: no uninstall entry $uninstall_key after installing"; exit 1; }
check_installed_into "$default_folder"
if [[ -f $shortcut ]]; then
  strings -el "$shortcut" | grep -qi "$name.exe" || fail "the shortcut does not lead to $name.exe"
else
  fail "no Start-menu shortcut $shortcut"
fi
[[ $(registry_value DisplayName) == "$product" ]] || fail "DisplayName is '$(registry_value DisplayName)'"
[[ $(registry_value DisplayVersion) == "$version" ]] || fail "DisplayVersion is '$(registry_value DisplayVersion)'"
publisher=$(registry_value Publisher)
[[ -n $publisher ]] || fail "no Publisher"
# The program's version record (wrestool's raw type 16) names the same company.
company=$(wrestool -x --raw --type=16 "$default_folder/$name.exe" | strings -el | awk 'found { print; exit } $0 == "CompanyName" { found = 1 }')
[[ $company == "$publisher" ]] || fail "the program's CompanyName is '$company', the uninstall entry's Publisher '$publisher'"
[[ $(registry_value DisplayIcon) == *"$name.exe"* ]] || fail "DisplayIcon is '$(registry_value DisplayIcon)'"
size=$(registry_value EstimatedSize)
((size > 0)) 2>/dev/null || fail "EstimatedSize is '$size'"
[[ $(registry_value UninstallString) == *uninstall.exe* ]] || fail "UninstallString is '$(registry_value UninstallString)'"

# 2. A silent upgrade over a running copy closes it first.
window=$(start_installed "$location") || fail "the installed program showed no window"
"$wine" "$setup" /S >>"$session_work/setup.log" 2>&1 || fail "the upgrade over a running copy exited with $?"
stop_if_still_running "the upgrade left the running copy running"
wineserver -w

# 3. Interactively over a running copy the installer asks: No leaves it running and asks again, Cancel stops
# with nothing changed, Yes closes it and goes on.
running_message="$product is running"
answer() { "$wine" "$dialog" press "$setup_title" "$1" "$running_message" >/dev/null 2>&1; }
# Starts the installer and goes through its pages up to the question.
interactive_upgrade_asks() {
  "$wine" "$setup" >>"$session_work/setup.log" 2>&1 &
  setup_pid=$!
  session_pids+=($setup_pid)
  local page
  for page in "Welcome to $product Setup" "MIT License" "Destination Folder"; do
    wait_for_page "$page" && press_next || { fail "the upgrade over a running copy showed no page '$page'"; return 1; }
  done
  wait_for_page "$running_message" || { fail "the installer did not ask about the running copy"; return 1; }
}
start_installed "$location" >/dev/null || fail "the installed program showed no window"
install_state >"$session_work/asked-before"
if interactive_upgrade_asks; then
  answer 7 || fail "cannot answer No"
  sleep 1
  kill -0 "$setup_pid" 2>/dev/null || fail "after No, the installer ended"
  viewable_window Form1 >/dev/null || fail "No closed the running copy"
  wait_for_page "$running_message" || fail "after No, the installer did not ask again"
  answer 2 || fail "cannot answer Cancel"
  status=0
  wait "$setup_pid" || status=$?
  ((status == 2)) || fail "cancelled, the installer exited with $status, not 2"
  viewable_window Form1 >/dev/null || fail "Cancel closed the running copy"
  changes=$(diff "$session_work/asked-before" <(install_state)) || fail "cancelled, the installer still changed: $changes"
fi
if interactive_upgrade_asks; then
  answer 6 || fail "cannot answer Yes"
  wait_for_page "Start $product" || fail "after Yes, the installer did not finish"
  viewable_window Form1 >/dev/null && fail "Yes did not close the running copy"
  press_next || fail "cannot press Finish"
  wait "$setup_pid" || fail "the interactive upgrade exited with $?"
fi
wineserver -k || true
wineserver -w

# 4. A silent uninstall while the program runs closes it and removes everything.
start_installed "$location" >/dev/null || fail "the installed program showed no window"
# The uninstaller copies itself to a temporary folder and goes on from there; wait for all of it.
"$wine" "$location\\uninstall.exe" /S >"$session_work/uninstall.log" 2>&1 || fail "the uninstaller exited with $?"
wait_for 60 eval '! viewable_window Form1' || stop_if_still_running "the uninstaller left the running copy running"
wineserver -w
[[ -e $default_folder ]] && fail "left behind by uninstalling while it ran: $(find "$default_folder" | tr '\n' ' ')"
[[ -e $shortcut ]] && fail "left behind after uninstalling: $shortcut"
"$wine" reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall entry is still there"
left=$(comm -13 "$session_work/before" <(drive_files))
[[ -z $left ]] || fail "files the uninstaller left behind: $left"

# 5. An install into a folder of the user's choice, and a plain upgrade after it, which goes to the same place.
# The user's own empty Programs folder is there before it: no install made it, so the uninstall leaves it.
mkdir -p "$local_programs"
drive_files >"$session_work/before"
"$wine" "$setup" /S "/D=$chosen" >>"$session_work/setup.log" 2>&1 || fail "the install with /D= exited with $?"
wineserver -w
check_installed_into "$tools/SplitSecond"
"$wine" "$setup" /S >>"$session_work/setup.log" 2>&1 || fail "the upgrade after /D= exited with $?"
wineserver -w
check_installed_into "$tools/SplitSecond"
[[ -e $default_folder ]] && fail "the upgrade after /D= made a second copy in $default_folder"

# 6. A copy that does not answer (stopped, as a hung program is): installer and uninstaller, silent, give up
# with a failing exit status and change nothing. Run in place (_?=), the uninstaller's status is its own.
window=$(start_installed "$chosen") || fail "the program installed with /D= showed no window"
hung_pid=$(xprop -id "$window" _NET_WM_PID | awk '{ print $3 }')
kill -STOP "$hung_pid"
install_state >"$session_work/hung-before"
status=0
"$wine" "$setup" /S >>"$session_work/setup.log" 2>&1 || status=$?
((status == 2)) || fail "the upgrade over a copy that does not close exited with $status, not 2"
status=0
"$wine" "$chosen\\uninstall.exe" /S "_?=$chosen" >>"$session_work/uninstall.log" 2>&1 || status=$?
((status == 2)) || fail "the uninstaller beside a copy that does not close exited with $status, not 2"
changes=$(diff "$session_work/hung-before" <(install_state)) || fail "given up, they still changed: $changes"
kill -CONT "$hung_pid"
wineserver -k || true
wineserver -w

"$wine" "$chosen\\uninstall.exe" /S >>"$session_work/uninstall.log" 2>&1 || fail "the uninstaller exited with $?"
wineserver -w
left=$(comm -13 "$session_work/before" <(drive_files))
[[ -z $left ]] || fail "files the uninstall of the /D= install left behind: $left"
[[ -d $local_programs ]] || fail "the uninstaller removed $local_programs, which was there before the install"
gone=$(comm -23 "$session_work/before" <(drive_files))
[[ -z $gone ]] || fail "the uninstaller removed what was there before the install: $gone"

((failures == 0)) && echo "$(basename "$setup"): pages, finish starts the program, running copies closed for upgrade and uninstall, a hung one left alone with exit status 2, upgrades follow /D=, uninstalled without a trace and without removing the folders it found"
exit $((failures > 0))
