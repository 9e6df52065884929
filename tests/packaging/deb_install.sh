#!/usr/bin/env bash
# deb_install.sh PACKAGE.deb NAME APP_ID CONTROLS.json
# Installs the Debian package as a person would (apt-get install ./file), starts the program the way the menu
# does, from its desktop entry's Exec, on a private display, sees its window and starts the count; reinstalls
# and then purges the package under the running program, which counts on and closes from its close pusher with
# status 0 and nothing said; then checks that none of the package's files is left. CONTROLS.json is the
# control table as the build writes it for the tests. Needs root, as installing does.
set -euo pipefail
deb=$(realpath "$1") name=$2 app_id=$3 controls=$4

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: installing the package needs root (run as root, as CI does)"
  exit 77
fi
source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools apt-get dpkg Xvfb openbox xwininfo xprop xdotool import
source "$(dirname "$0")/desktop_session.sh"

apt() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@"; }
installed() { dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; }
installed && apt purge "$name" >/dev/null  # left over from an interrupted run

apt install "$deb" >"$session_work/install.log" 2>&1 || { cat "$session_work/install.log"; exit 1; }
installed || { echo "FAIL: $name is not installed after apt-get install"; exit 1; }
files=$(dpkg-query -L "$name")
purge() { ! installed || apt purge "$name" >"$session_work/purge.log" 2>&1; }
trap 'purge || true; session_cleanup' EXIT

# The menu entry's command, without field codes (it has none today).
desktop=/usr/share/applications/$app_id.desktop
[[ -f $desktop ]] || fail "no menu entry $desktop"
command=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ %[a-zA-Z]//g')
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $command ]] || { echo "FAIL: the menu entry has no Exec"; exit 1; }

# The boxes of the pushers and the tick display in the window, from the control table.
declare -A boxes
for control in cmdstart Label1 lblmilsec; do
  boxes[$control]=$(control_box "$controls" "$control") || exit 1
done
# Where the control $1's box is on the screen: "x y width height".
screen_box() {
  local left top width height x y
  read -r left top width height <<<"${boxes[$1]}"
  read -r x y <<<"$(window_origin "$window")"
  echo $((x + left)) $((y + top)) "$width" "$height"
}

# Whether the program runs on with its window shown, counting; says what is wrong after "$1" if not.
still_counting() {
  local ticks cause="" status=0
  read -r -a ticks <<<"$(screen_box lblmilsec)"
  if ! xwininfo -id "$window" | grep -q 'Map State: IsViewable'; then
    cause="the program's window is gone"
  elif ! wait_for_box_change "${ticks[@]}" 5 "$(box_digest "${ticks[@]}")"; then
    cause="the count stopped"
  fi
  # A window gone or a count stopped because the program has ended is said as the program's end.
  if ! running "$program"; then
    wait "$program" || status=$?
    cause="the program ended with status $status"
  fi
  [[ -n $cause ]] || return 0
  fail "$cause $1"
  show_program_errors
  return 1
}

show_program_errors() {
  [[ ! -s $session_work/program.err ]] || { echo "its stderr:"; cat "$session_work/program.err"; }
}

# What a user does: the package upgraded, then removed, while the stopwatch counts; it closes cleanly after.
upgrade_and_purge_while_counting() {
  local start_stop close pusher spot_x spot_y status=0
  read -r -a start_stop <<<"$(screen_box cmdstart)"
  read -r -a close <<<"$(screen_box Label1)"
  # The first click only shows "Start"; the second, a quarter of the box from the first, starts the count.
  spot_y=$((start_stop[1] + start_stop[3] / 2))
  pusher=$(box_digest "${start_stop[@]}")
  click_at $((start_stop[0] + start_stop[2] / 4)) "$spot_y"
  wait_for_box_change "${start_stop[@]}" 10 "$pusher" ||
    { fail "the first click on start/stop did nothing"; return; }
  spot_x=$((start_stop[0] + start_stop[2] * 3 / 4))
  click_at "$spot_x" "$spot_y"
  still_counting "after the second click on start/stop" || return

  apt install --reinstall "$deb" >"$session_work/reinstall.log" 2>&1 ||
    { cat "$session_work/reinstall.log"; fail "reinstalling the package under the running program failed"; }
  still_counting "when the package was reinstalled under it" || return
  purge || { cat "$session_work/purge.log"; fail "apt-get purge under the running program failed"; }
  still_counting "when the package was purged under it" || return

  click_at $((close[0] + close[2] / 2)) $((close[1] + close[3] / 2))
  wait_for 10 eval '! running "$program"' ||
    { fail "a click on the close pusher did not end the program"; show_program_errors; return; }
  wait "$program" || status=$?
  ((status == 0)) || fail "the program ended with status $status on a click on the close pusher"
  [[ ! -s $session_work/program.err ]] || fail "the program wrote to stderr, closed from its close pusher"
  show_program_errors
}

start_desktop
# As a menu starts it: the session's environment, the command looked up on PATH.
env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$session_work" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$session_work" \
  sh -c "exec $command" >"$session_work/program.out" 2>"$session_work/program.err" &
program=$!
session_pids+=("$program")
if window=$(wait_for_window Form1 30); then
  # WM_CLASS(STRING) = "instance", "class": the class is what the taskbar matches to the menu entry.
  class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
  [[ $class == "$wm_class" ]] || fail "the window's WM class is '$class', the menu entry expects '$wm_class'"
  # A step that failed has said so; what is left behind is checked still.
  upgrade_and_purge_while_counting || true
else
  fail "'$command' from the menu entry showed no window"
  cat "$session_work/program.out" "$session_work/program.err"
  # Which side held it up: the program's window unmade, or made but never mapped by the window manager.
  xwininfo -root -tree | grep '"Form1"' || echo "no window titled Form1"
  cat "$session_work/openbox.log"
fi
kill "$program" 2>/dev/null || true

purge || { cat "$session_work/purge.log"; fail "apt-get purge failed"; }
dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'installed' && fail "$name is still known to dpkg after purge"
# Every file the package put down is gone, and every folder of its own (the shared ones stay).
while read -r path; do
  [[ -z $path || -d $path ]] && continue
  [[ -e $path || -L $path ]] && fail "left behind after purge: $path"
done <<<"$files"
[[ -e /usr/share/doc/$name ]] && fail "left behind after purge: /usr/share/doc/$name"
# Nor anything else of the system's named after it: dpkg's own records, configuration, caches.
left=$(find /usr /etc /var /opt -xdev \( -name "*$name*" -o -name "*$app_id*" \) -not -path '/var/tmp/*' 2>/dev/null || true)
[[ -z $left ]] || fail "left behind after purge: $left"

((failures == 0)) && echo "$name: installed, started from its menu entry's Exec, counting on while reinstalled" \
  "and purged, closed cleanly, without a trace left"
exit $((failures > 0))
