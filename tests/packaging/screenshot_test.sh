#!/usr/bin/env bash
# screenshot_test.sh METAINFO PNG
# The software centre's screenshot: the metainfo gives the picture's true size and names the file.
set -euo pipefail
metainfo=$1 png=$2

source "$(dirname "$0")/../shell/test_helpers.sh"
[[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || { echo "FAIL: $png is not a PNG"; exit 1; }
# The PNG header's width and height, big-endian at bytes 16 and 20.
actual=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print ($1 * 16777216 + $2 * 65536 + $3 * 256 + $4) "x" ($5 * 16777216 + $6 * 65536 + $7 * 256 + $8) }')
image=$(grep -o '<image type="source"[^>]*>[^<]*' "$metainfo") || { echo "FAIL: the metainfo has no source image"; exit 1; }
described=$(sed -n 's/.*width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' <<<"$image")
[[ $described == "$actual" ]] || fail "the metainfo says the screenshot is ${described:-of no size}, $png is $actual"
[[ $image == *"/$(basename "$png")" ]] || fail "the metainfo's screenshot is not $(basename "$png"): $image"

((failures == 0)) && echo "the metainfo describes $(basename "$png") at its size, $actual"
exit $((failures > 0))
