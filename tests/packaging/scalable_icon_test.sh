#!/usr/bin/env bash
# scalable_icon_test.sh ICONS_FOLDER
# The scalable icon shows the same drawing as the pixel ones: librsvg (what desktops draw SVG icons with)
# renders appicon.svg at 256 pixels, and that must match appicon-256.png but for anti-aliasing.
set -euo pipefail
icons=$1
source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools rsvg-convert compare
rendered=$(mktemp --suffix=.png)
trap 'rm -f "$rendered"' EXIT
rsvg-convert -w 256 -h 256 "$icons/appicon.svg" -o "$rendered"
# Root mean square difference over all channels, alpha included, from 0 (same) to 1.
difference=$(compare -metric RMSE "$icons/appicon-256.png" "$rendered" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
echo "difference between the SVG rendered and the 256-pixel PNG: $difference"
awk -v d="$difference" 'BEGIN { exit !(d + 0 < 0.02) }' || { echo "FAIL: the SVG does not show the PNG's drawing"; exit 1; }
