#!/usr/bin/env bash
# screenshot_test.sh METAINFO PNG...
# The software centre's screenshots, in order: the metainfo gives each picture's true size and names its file,
# and each is at least 620 pixels wide and 16:9, as software centres show them.
set -euo pipefail
metainfo=$1
shift

source "$(dirname "$0")/../shell/test_helpers.sh"
mapfile -t images < <(grep -o '<image type="source"[^>]*>[^<]*' "$metainfo")
((${#images[@]} == $#)) || fail "the metainfo has ${#images[@]} source images, not $#"
for png in "$@"; do
  image=${images[0]:-}
  images=("${images[@]:1}")
  name=$(basename "$png")
  [[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || { fail "$png is not a PNG"; continue; }
  # The PNG header's width and height, big-endian at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print ($1 * 16777216 + $2 * 65536 + $3 * 256 + $4), ($5 * 16777216 + $6 * 65536 + $7 * 256 + $8) }')
  described=$(sed -n 's/.*width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' <<<"$image")
  [[ $described == "${width}x$height" ]] || fail "the metainfo says $name is ${described:-of no size}; it is ${width}x$height"
  [[ $image == *"/$name" ]] || fail "the metainfo's screenshot is not $name: $image"
  ((width >= 620)) || fail "$name is $width pixels wide, less than 620"
  ((width * 9 == height * 16)) || fail "$name is ${width}x$height, not 16:9"
done

((failures == 0)) && echo "the metainfo describes $(($#)) screenshots at their sizes, each 16:9 and at least 620 pixels wide"
exit $((failures > 0))
