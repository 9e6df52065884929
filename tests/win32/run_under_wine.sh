#!/usr/bin/env bash
# run_under_wine.sh --prefix=DIR PROGRAM.exe [ARGUMENTS...]
# Runs a Windows program under Wine on a private virtual X display with a window manager, and exits with the
# program's status. The Wine prefix DIR is made on first use. Programs sharing a prefix take turns: they
# would share its wineserver, which this script stops when it is done.
set -euo pipefail

prefix=""
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --prefix=*) prefix=${1#--prefix=} ;;
    *) echo "run_under_wine.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[[ -n $prefix && $# -ge 1 ]] || { echo "usage: run_under_wine.sh --prefix=DIR PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }

# The 64-bit loader itself where there is one: the `wine` launcher also looks for a 32-bit Wine and complains.
if command -v wine64 >/dev/null; then
  wine=wine64
elif [[ -x /usr/lib/wine/wine64 ]]; then
  wine=/usr/lib/wine/wine64
else
  wine=wine
fi
wineserver=wineserver

export WINEPREFIX=$(realpath -m "$prefix") WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"  # no Mono or Gecko prompts, no desktop menus
mkdir -p "$(dirname "$WINEPREFIX")"
exec {lock}>"$WINEPREFIX.lock"
flock "$lock"

source "$(dirname "$0")/../shell/test_helpers.sh"

work=$(mktemp -d)
xvfb="" window_manager=""
cleanup() {
  if [[ -d $WINEPREFIX ]]; then
    "$wineserver" -k >/dev/null 2>&1 || true
    "$wineserver" -w >/dev/null 2>&1 || true
  fi
  [[ -n $window_manager ]] && kill "$window_manager" 2>/dev/null || true
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display number and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
wait_for 30 test -s "$work/display" || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
window_manager=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
wait_for 30 wm_running || { echo "openbox did not start" >&2; cat "$work/openbox.log" >&2; exit 1; }

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
  "$wineserver" -w
fi

status=0
"$wine" "$@" </dev/null || status=$?
exit "$status"
