#!/usr/bin/env bash
# screenshot_display_test.sh SCREENSHOT_SCRIPT PROGRAM
# The screenshot script photographs only a display it started itself. Another X server holds a display number
# first (the lowest free one, which a new server is offered first) and shows a red desktop; the script's
# picture is still the stopwatch's window on a desktop of its own, and the stopwatch never shows on the other.
set -euo pipefail
script=$1 program=$2

source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools Xvfb xsetroot xprop xwininfo import convert
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 30 test -s "$work/display" || { echo "the other X server did not start: $(cat "$work/xvfb.log")"; exit 1; }
taken=":$(head -n1 "$work/display")"
# A client that stays, so that the server keeps its red desktop, and a watch for the stopwatch's window there.
DISPLAY=$taken xprop -root -spy _NET_ACTIVE_WINDOW >/dev/null 2>&1 &
pids+=($!)
wait_for 10 env DISPLAY="$taken" xprop -root _NET_ACTIVE_WINDOW
DISPLAY=$taken xsetroot -solid red
(while :; do
  DISPLAY=$taken xwininfo -root -tree 2>/dev/null | grep -q '"Form1"' && echo seen >"$work/seen"
  sleep 0.05
done) &
pids+=($!)

bash "$script" "$program" "$work/shot.png" >"$work/script.log" 2>&1 || fail "the screenshot script failed: $(cat "$work/script.log")"
[[ -e $work/seen ]] && fail "the stopwatch showed on $taken, a display the script did not start"
if [[ -f $work/shot.png ]]; then
  pixel() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]\n" info:; }
  size=$(convert "$work/shot.png" -format '%wx%h' info:)
  [[ $size == 408x348 ]] || fail "the picture is $size, not the stopwatch's window of 408 x 348"
  # The display panel is green; outside the drawing the desktop shows, which must not be the other's red.
  read -r red green blue < <(pixel 180 205)
  ((green > red + 20 && green > blue + 20)) || fail "the display panel is not green in the picture: $red $green $blue"
  read -r red green blue < <(pixel 5 5)
  ((red > 200 && green < 60 && blue < 60)) && fail "the picture shows the red desktop of $taken"
else
  fail "the script saved no picture"
fi

((failures == 0)) && echo "with $taken taken, the script photographed the stopwatch on a display of its own"
exit $((failures > 0))
