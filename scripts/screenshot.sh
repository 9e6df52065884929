#!/usr/bin/env bash
# screenshot.sh [--counting SECONDS] [--scale FACTOR] [--background COLOUR --drawing | --desktop WIDTHxHEIGHT]
#               PROGRAM PNG
# Runs PROGRAM on a virtual display of its own and saves its window as PNG.
#   --counting SECONDS  starts the count and lets it run that long first
#   --scale FACTOR      shows it as on a display scaled by FACTOR (1.25 to 3)
#   --background COLOUR paints the desktop behind it in one colour, seen through its transparent pixels
#   --drawing           saves the stopwatch drawing with a margin around it rather than the whole window
#   --desktop SIZE      saves a whole screen of that size, the stopwatch in its middle on a desktop's gradient
set -euo pipefail
counting=0 scale=1 background="" drawing=0 desktop="" screen=1280x1024
while [[ $1 == --* ]]; do
  case $1 in
    --counting) counting=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    --background) background=$2; shift 2 ;;
    --drawing) drawing=1; shift ;;
    --desktop) desktop=$2 screen=$2; shift 2 ;;
    *) echo "screenshot.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
program=$1
png=$2

work=$(mktemp -d)
xvfb="" session="" program_pid=""
# The program ends first, while its display is still there to see it go; then the display.
cleanup() {
  local pid
  for pid in $program_pid $session $xvfb; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it listens: nothing else's display is ever used.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "the virtual display did not start: $(tail -n 3 "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# The server resets when its last client leaves, as a session's never does: a client of its own holds it,
# or the window search below, connecting and leaving while the program starts, would reset the server under
# the program's first connection ("the server closed the connection").
xprop -root -spy >"$work/session" 2>&1 &
session=$!
for _ in $(seq 200); do  # it has connected once it has listed the root window's properties
  [ -s "$work/session" ] && break
  sleep 0.05
done

# A runtime folder of its own, as a desktop session gives each user.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime QT_SCALE_FACTOR=$scale "$program" &
program_pid=$!
# The program's own window: titled Form1 and owned by the process started here.
window=""
for _ in $(seq 200); do
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/"Form1"/ { print $1 }'); do
    [[ $(xprop -id "$id" _NET_WM_PID 2>/dev/null) == *" = $program_pid" ]] && window=$id
  done
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || { echo "the stopwatch ended before it showed its window" >&2; exit 1; }
  sleep 0.05
done
[ -n "$window" ] || { echo "the stopwatch window did not appear" >&2; exit 1; }
# Only once the window shows, as a desktop's background is set before a person starts the program.
[ -z "$background" ] || xsetroot -solid "$background"
window_box() {
  xwininfo -id "$window" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}'
}
read -r x y width height < <(window_box)
if [ -n "$desktop" ]; then
  # A wallpaper's diagonal gradient, and the stopwatch moved to the middle, as a person would drag it there.
  convert -size "$desktop" -define gradient:angle=135 gradient:'#5b7fa6-#1d3046' "$work/desktop.png"
  # ImageMagick 6's display exits with 1 even once it has set the root window's picture, so the desktop's
  # corner is looked at instead: the gradient's blue, not the server's black and white weave.
  display -window root "$work/desktop.png" || true
  corner=$(import -window root -crop 1x1+0+0 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
  [[ $corner == "#5B7FA6" ]] || { echo "the desktop's picture did not take: its corner is $corner" >&2; exit 1; }
  # The drawing's middle, (243, 224) of the 100 % window, goes to the screen's.
  read -r left top < <(awk -v size="$desktop" -v s="$scale" \
    'BEGIN { split(size, screen, "x"); printf "%d %d\n", screen[1] / 2 - 243 * s, screen[2] / 2 - 224 * s }')
  xdotool windowmove "$window" "$left" "$top"
  for _ in $(seq 100); do
    read -r x y width height < <(window_box)
    ((x == left && y == top)) && break
    sleep 0.05
  done
fi
# A point in the 100 % window's pixels, on the screen.
on_screen() { awk -v x="$x" -v y="$y" -v s="$scale" -v px="$1" -v py="$2" 'BEGIN { printf "%d %d\n", x + px * s, y + py * s }'; }

if ((counting > 0)); then
  # The top pusher (its hot spot's middle): the first click shows "Start", the second starts the count. The
  # clicks are a second apart, so that they are not a double click.
  read -r start_x start_y < <(on_screen 228 116)
  xdotool mousemove "$start_x" "$start_y" click 1 sleep 1 click 1 mousemove "$((x + width + 20))" "$y"
  sleep "$counting"
fi
sleep 0.5  # let the latest paint land

if [ -n "$desktop" ]; then
  crop="$desktop+0+0"
elif ((drawing)); then
  # The drawing lies within (148, 113)-(338, 334) of the skin; a margin of 16 pixels around it.
  read -r left top < <(on_screen 132 97)
  read -r right bottom < <(on_screen 355 351)
  crop="$((right - left))x$((bottom - top))+$left+$top"
else
  crop="${width}x$height+$x+$y"
fi
import -window root -crop "$crop" +repage "$png"
echo "$png"
