#!/usr/bin/env bash
# installer_test.sh SETUP.exe NAME PRODUCT_NAME APP_ID VERSION
# The installer under Wine in a fresh prefix: /S installs silently for the current user; the program, its
# Start-menu shortcut and its "Apps & features" entry are there; the installed program starts; the
# uninstaller with /S removes all of it.
set -euo pipefail
setup=$(realpath "$1") name=$2 product=$3 app_id=$4 version=$5

source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools Xvfb openbox xwininfo xprop wineserver strings
source "$(dirname "$0")/desktop_session.sh"
start_desktop
start_wine

uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app_id"
registry_value() { "$wine" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v key="$1" '$1 == key { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# Every file and folder of the user's drive but the temporary ones, to compare after uninstalling.
drive_files() { (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -print | sort); }
drive_files >"$session_work/before"

"$wine" "$setup" /S >"$session_work/setup.log" 2>&1 || fail "the installer exited with $?"
wineserver -w

location=$(registry_value InstallLocation)
[[ -n $location ]] || { echo "FAIL: no uninstall entry $uninstall_key after /S"; exit 1; }
folder=$(unix_path "$location")
local_programs=$(unix_path "$("$wine" cmd /c echo %LOCALAPPDATA% | tr -d '\r')\\Programs")
[[ $folder == "$local_programs/$product" ]] || fail "installed into $folder, not the user's $local_programs/$product"
for file in "$name.exe" LICENSE.txt THIRD-PARTY-NOTICES.txt README.txt uninstall.exe; do
  [[ -f $folder/$file ]] || fail "no $file in $folder"
done
start_menu=$(unix_path "$("$wine" cmd /c echo %APPDATA% | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")
shortcut="$start_menu/$product.lnk"
if [[ -f $shortcut ]]; then
  strings -el "$shortcut" | grep -qi "$name.exe" || fail "the shortcut does not lead to $name.exe"
else
  fail "no Start-menu shortcut $shortcut"
fi

[[ $(registry_value DisplayName) == "$product" ]] || fail "DisplayName is '$(registry_value DisplayName)'"
[[ $(registry_value DisplayVersion) == "$version" ]] || fail "DisplayVersion is '$(registry_value DisplayVersion)'"
[[ -n $(registry_value Publisher) ]] || fail "no Publisher"
[[ $(registry_value DisplayIcon) == *"$name.exe"* ]] || fail "DisplayIcon is '$(registry_value DisplayIcon)'"
size=$(registry_value EstimatedSize)
((size > 0)) 2>/dev/null || fail "EstimatedSize is '$size'"
uninstaller=$(registry_value UninstallString)
[[ $uninstaller == *uninstall.exe* ]] || fail "UninstallString is '$uninstaller'"

"$wine" "$location\\$name.exe" >"$session_work/program.log" 2>&1 &
session_pids+=($!)
wait_for_window Form1 60 >/dev/null || fail "the installed program showed no window"
wineserver -k || true
wineserver -w

# The uninstaller copies itself to a temporary folder and goes on from there; wait for all of it.
"$wine" "$location\\uninstall.exe" /S >"$session_work/uninstall.log" 2>&1 || fail "the uninstaller exited with $?"
wineserver -w
[[ -e $folder ]] && fail "left behind after uninstalling: $(find "$folder" | tr '\n' ' ')"
[[ -e $shortcut ]] && fail "left behind after uninstalling: $shortcut"
"$wine" reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall entry is still there"
wineserver -w
left=$(comm -13 "$session_work/before" <(drive_files))
[[ -z $left ]] || fail "files the uninstaller left behind: $left"

((failures == 0)) && echo "$(basename "$setup"): installed with /S for this user, shortcut and uninstall entry, program started, uninstalled with /S without a trace"
exit $((failures > 0))
