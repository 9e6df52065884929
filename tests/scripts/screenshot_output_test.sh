#!/usr/bin/env bash
# screenshot_output_test.sh SCREENSHOT_SCRIPT PROGRAM
# What ./run shows a newcomer without a display: the screenshot script, run as from a console with no desktop
# session (no display, no runtime folder), prints the picture's path and nothing else: no warning of Qt's and
# no lost display from the program as the script ends.
set -euo pipefail
script=$1 program=$2

source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools Xvfb xprop xwininfo import xdotool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u XDG_SESSION_TYPE bash "$script" "$program" "$work/shot.png" \
  >"$work/output" 2>&1 || fail "the screenshot script failed: $(cat "$work/output")"
[[ -s $work/shot.png ]] || fail "the script saved no picture"
[[ $(cat "$work/output") == "$work/shot.png" ]] || fail "its output is not the picture's path alone: $(cat "$work/output")"

((failures == 0)) && echo "the script printed the picture's path and nothing else"
exit $((failures > 0))
