#!/usr/bin/env bash
# deb_install.sh PACKAGE.deb NAME APP_ID
# Installs the Debian package as a person would (apt-get install ./file), starts the program the way the menu
# does, from its desktop entry's Exec, on a private display, sees its window, then purges the package and
# checks that none of its files is left. Needs root, as installing does.
set -euo pipefail
deb=$(realpath "$1") name=$2 app_id=$3

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: installing the package needs root (run as root, as CI does)"
  exit 77
fi
source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools apt-get dpkg Xvfb openbox xwininfo xprop
source "$(dirname "$0")/desktop_session.sh"

apt() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@"; }
installed() { dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; }
installed && apt purge "$name" >/dev/null  # left over from an interrupted run

apt install "$deb" >"$session_work/install.log" 2>&1 || { cat "$session_work/install.log"; exit 1; }
installed || { echo "FAIL: $name is not installed after apt-get install"; exit 1; }
files=$(dpkg-query -L "$name")
purge() { installed && apt purge "$name" >"$session_work/purge.log" 2>&1; }
trap 'purge || true; session_cleanup' EXIT

# The menu entry's command, without field codes (it has none today).
desktop=/usr/share/applications/$app_id.desktop
[[ -f $desktop ]] || fail "no menu entry $desktop"
command=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ %[a-zA-Z]//g')
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $command ]] || { echo "FAIL: the menu entry has no Exec"; exit 1; }

start_desktop
# As a menu starts it: the session's environment, the command looked up on PATH.
env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$session_work" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$session_work" \
  sh -c "exec $command" >"$session_work/program.log" 2>&1 &
program=$!
session_pids+=("$program")
if window=$(wait_for_window Form1 30); then
  # WM_CLASS(STRING) = "instance", "class": the class is what the taskbar matches to the menu entry.
  class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
  [[ $class == "$wm_class" ]] || fail "the window's WM class is '$class', the menu entry expects '$wm_class'"
else
  fail "'$command' from the menu entry showed no window"
  cat "$session_work/program.log"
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

((failures == 0)) && echo "$name: installed, started from its menu entry's Exec, its window shown, purged without a trace"
exit $((failures > 0))
