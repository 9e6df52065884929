#!/usr/bin/env bash
# Reads the committed artwork with tools that share no code with the project
# or its own tests: ImageMagick for the skin bitmap, icoutils for the icons,
# and file(1) where it is installed.
#   independent_readers.sh <resources-folder>
# Exits 77 (reported as skipped) when ImageMagick or icoutils is missing.
set -u

resources=${1:?usage: independent_readers.sh <resources-folder>}
for tool in identify convert icotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (Debian: imagemagick, icoutils)"
        exit 77
    fi
done

passed=0
failed=0
expect() {  # description actual expected
    if [[ "$2" == "$3" ]]; then
        passed=$((passed + 1))
        echo "ok   $1"
    else
        failed=$((failed + 1))
        echo "FAIL $1"
        echo "     got:  $2"
        echo "     want: $3"
    fi
}

skin="$resources/skin.bmp"

# BMP3 is ImageMagick's name for a bitmap with a BITMAPINFOHEADER; it reads
# 5-bit channels up to 8 bits, so depth shows as 8 (the 16 comes from file(1)).
expect "skin: format, size, class" \
    "$(identify -format '%m %wx%h %[type] %B' "$skin")" \
    "BMP3 504x360 TrueColor 362936"
expect "skin: 2834 pixels per metre" \
    "$(convert "$skin" -format '%[fx:round(resolution.x*100)] %[fx:round(resolution.y*100)] %U' info:)" \
    "2834 2834 PixelsPerCentimeter"
expect "skin: uncompressed" \
    "$(identify -verbose "$skin" | sed -n 's/^ *Compression: //p')" \
    "None"

# Decoded as 5-5-5 (not 5-6-5), the corners are pure white, the seconds box
# green and the start/stop cap blue.
expect "skin: top-left and bottom-right of the window are white" \
    "$(convert "$skin" -format '%[pixel:p{0,0}] %[pixel:p{407,347}] %[pixel:p{503,359}]' info:)" \
    "srgb(255,255,255) srgb(255,255,255) srgb(255,255,255)"
expect "skin: seconds box is green" \
    "$(convert "$skin" -format '%[fx:p{240,224}.g > p{240,224}.r && p{240,224}.g > p{240,224}.b]' info:)" \
    "1"
expect "skin: start/stop cap is blue" \
    "$(convert "$skin" -format '%[fx:p{228,116}.b > p{228,116}.r + 0.15 && p{228,116}.b > p{228,116}.g + 0.15]' info:)" \
    "1"

if command -v file >/dev/null; then
    expect "skin: file(1) sees 16 bits per pixel" \
        "$(file -b "$skin" | grep -o '504 x 360 x 16, image size 362880, resolution 2834 x 2834 px/m, cbSize 362936')" \
        "504 x 360 x 16, image size 362880, resolution 2834 x 2834 px/m, cbSize 362936"
fi

expect "appicon: ten images, three sizes in three depths and 256 pixels in true colour" \
    "$(icotool -l "$resources/appicon.ico" | sed 's/--index=[0-9]* //' | sort)" \
    "$(printf '%s\n' \
        "--icon --width=16 --height=16 --bit-depth=32 --palette-size=0" \
        "--icon --width=16 --height=16 --bit-depth=4 --palette-size=16" \
        "--icon --width=16 --height=16 --bit-depth=8 --palette-size=256" \
        "--icon --width=256 --height=256 --bit-depth=32 --palette-size=0" \
        "--icon --width=32 --height=32 --bit-depth=32 --palette-size=0" \
        "--icon --width=32 --height=32 --bit-depth=4 --palette-size=16" \
        "--icon --width=32 --height=32 --bit-depth=8 --palette-size=256" \
        "--icon --width=48 --height=48 --bit-depth=32 --palette-size=0" \
        "--icon --width=48 --height=48 --bit-depth=4 --palette-size=16" \
        "--icon --width=48 --height=48 --bit-depth=8 --palette-size=256")"

for cursor in close reset startstop; do
    expect "$cursor: 32 and 16 pixels at 4 bits" \
        "$(icotool -l "$resources/$cursor.ico" | sed 's/--index=[0-9]* //' | sort)" \
        "$(printf '%s\n' \
            "--icon --width=16 --height=16 --bit-depth=4 --palette-size=16" \
            "--icon --width=32 --height=32 --bit-depth=4 --palette-size=16")"
done

# icotool applies the AND mask when it extracts: corners must come out
# transparent, and the icon's centre opaque.
extracted=$(mktemp -d)
trap 'rm -rf "$extracted"' EXIT
for ico in appicon close reset startstop; do
    icotool -x -o "$extracted" "$resources/$ico.ico"
done
for png in "$extracted"/*.png; do
    name=$(basename "$png" .png)
    expect "$name: corner is transparent" "$(convert "$png" -format '%[fx:p{0,0}.a]' info:)" "0"
    if [[ $name == appicon_* ]]; then
        expect "$name: centre is opaque" "$(convert "$png" -format '%[fx:p{w/2,h/2}.a]' info:)" "1"
    fi
done
expect "extracted every image" "$(find "$extracted" -name '*.png' | wc -l)" "16"

echo "independent readers: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
