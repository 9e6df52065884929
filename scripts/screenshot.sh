#!/usr/bin/env bash
# screenshot.sh PROGRAM PNG: runs PROGRAM on a private virtual display and saves its window as PNG.
set -euo pipefail
program=$1
png=$2

display_number=$((90 + RANDOM % 400))
Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$program_pid" "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=":$display_number"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

"$program" &
program_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/"Form1"/ {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "the stopwatch window did not appear" >&2; exit 1; }
sleep 0.5  # let the first paint land
import -window root -crop "$(xwininfo -id "$window" | awk '/Width/ {w=$2} /Height/ {h=$2} /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {printf "%dx%d+%d+%d", w, h, x, y}')" "$png"
echo "$png"
