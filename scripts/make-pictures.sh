#!/usr/bin/env bash
# Makes the pictures of the README and the software centre from the program as built: docs/screenshot.png and
# docs/screenshot-200.png, the stopwatch counting on a desktop at 100 % and at 200 % (16:9, as software centres
# show them), and docs/scaled-100-and-200.png, the drawing at both scales side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_missing "${STOPWATCH_BUILD_PACKAGES[@]}" "${STOPWATCH_SCREENSHOT_PACKAGES[@]}"
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release
program=build/linux-release/app/stopwatch
background='#8a9099'  # a plain grey desktop, on which the body and its edges show

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/screenshot.sh --counting 3 --desktop 960x540 "$program" docs/screenshot.png
scripts/screenshot.sh --counting 3 --desktop 1920x1080 --scale 2 "$program" docs/screenshot-200.png
scripts/screenshot.sh --counting 3 --background "$background" --drawing "$program" "$work/100.png"
scripts/screenshot.sh --counting 3 --background "$background" --drawing --scale 2 "$program" "$work/200.png"
convert "$work/100.png" "$work/200.png" -alpha off -background "$background" -gravity south +append +repage \
  docs/scaled-100-and-200.png
echo docs/scaled-100-and-200.png
