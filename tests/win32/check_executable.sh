#!/usr/bin/env bash
# check_executable.sh STOPWATCH.exe RESOURCE_IDS.h CURSOR_RESOURCES.rc SKIN.bmp
# Reads the Windows program with tools of its own (icoutils' wrestool, binutils' objdump): its resources, its
# manifest, its version record, its subsystem and the DLLs it needs.
set -euo pipefail
exe=$1
ids_header=$2
cursor_lines=$3  # "<id> ICON "<file>"", the lines the build writes into the resource script for each cursor
skin=$4

objdump=x86_64-w64-mingw32-objdump
source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools wrestool strings od "$objdump"


id_of() { awk -v name="$1" '$1 == "#define" && $2 == name { print $3 }' "$ids_header"; }
listing=$(wrestool -l "$exe")
resource() { wrestool -x --raw "$@" "$exe"; }
# The little-endian 16-bit word at byte offset $1 of standard input.
word_at() { od -An -tu2 -j "$1" -N 2 | tr -d ' '; }

# Icon groups: the application's comes first, with all ten pictures, the last of them 256 pixels wide (0 in
# the group's entry) and a PNG; each cursor picture has a 32 x 32 image.
group_ids=$(awk '/type=group_icon/ { sub("--name=", "", $2); print $2 }' <<<"$listing" | sort -n)
application_icon=$(id_of STOPWATCH_ICON_APPLICATION)
[[ $(head -n1 <<<"$group_ids") == "$application_icon" ]] ||
  fail "the application icon ($application_icon) is not the first icon group: $(tr '\n' ' ' <<<"$group_ids")"
pictures=$(resource --type=14 --name="$application_icon" | word_at 4)
[[ $pictures == 10 ]] || fail "the application icon group has $pictures pictures, not 10"
cursor_pictures=$(awk '$2 == "ICON" { print $1, $3 }' "$cursor_lines" | tr -d '"')
[[ $(wc -l <<<"$group_ids") == $(($(wc -l <<<"$cursor_pictures") + 1)) ]] ||
  fail "expected the application icon and the cursor pictures at 100 % and for scaled displays: $group_ids"
widths_of() {
  resource --type=14 --name="$1" | od -An -tu1 -v -j 6 | tr -s ' \n' ' ' |
    awk '{ for (i = 1; i <= NF; i += 14) print $i }' | tr '\n' ' '
}
[[ $(widths_of "$application_icon") == *" 0 " ]] ||
  fail "the application icon's last picture is not 256 pixels wide: $(widths_of "$application_icon")"
# Its id: the last two bytes of the tenth 14-byte entry after the group's 6-byte header.
largest=$(resource --type=14 --name="$application_icon" | word_at $((6 + 9 * 14 + 12)))
[[ $(resource --type=3 --name="$largest" | od -An -tx1 -N 8 | tr -d ' ') == 89504e470d0a1a0a ]] ||
  fail "the application icon's 256-pixel picture ($largest) is not a PNG"
while read -r id file; do
  case $file in
    *_scaled.ico)
      [[ $(widths_of "$id") == "40 48 56 64 80 96 " ]] ||
        fail "the scaled cursor pictures $file ($id) are $(widths_of "$id")not 40 to 96 pixels" ;;
    *) grep -qw 32 <<<"$(widths_of "$id")" || fail "the cursor picture $file ($id) has no 32 x 32 image" ;;
  esac
done <<<"$cursor_pictures"

# Per-monitor dpi awareness, from the application manifest.
manifest=$(resource --type=24 --name=1 2>/dev/null || true)
grep -q '<dpiAwareness[^>]*>PerMonitorV2' <<<"$manifest" || fail "the manifest does not declare per-monitor v2 dpi awareness"

# The skin: the bitmap file without its 14-byte file header.
skin_id=$(id_of STOPWATCH_BITMAP_SKIN)
skin_size=$(awk -v id="--name=$skin_id" '/type=bitmap/ && $2 == id { sub(".*size=", ""); sub("]", ""); print }' <<<"$listing")
[[ $skin_size == $(($(stat -c %s "$skin") - 14)) ]] || fail "the skin bitmap resource has ${skin_size:-no} bytes"

# The version record: fixed version 1.0.0.0, strings in US English / Unicode.
version=$(mktemp)
trap 'rm -f "$version"' EXIT
resource --type=16 --name="$(id_of STOPWATCH_VERSION_INFO)" >"$version"
fixed=$(od -An -tx4 -v "$version" | tr -s ' \n' ' ' | grep -o 'feef04bd [0-9a-f]* [0-9a-f]* [0-9a-f]* [0-9a-f]* [0-9a-f]*' || true)
[[ $fixed == "feef04bd 00010000 00010000 00000000 00010000 00000000" ]] ||
  fail "fixed file info is not FILEVERSION and PRODUCTVERSION 1,0,0,0: ${fixed:-missing}"
texts=$(strings -el "$version")
value_of() { awk -v key="$1" 'found { print; exit } $0 == key { found = 1 }' <<<"$texts"; }
grep -qx 040904B0 <<<"$texts" || fail "no 040904B0 string table"
for pair in FileVersion=1.00 ProductVersion=1.00 "ProductName=Split Second" "FileDescription=Split Second" \
  "CompanyName=The Split Second authors" InternalName=split-second OriginalFilename=split-second.exe \
  "LegalCopyright=Copyright (c) 2026 The Split Second authors"; do
  key=${pair%%=*}
  [[ $(value_of "$key") == "${pair#*=}" ]] || fail "$key is '$(value_of "$key")', not '${pair#*=}'"
done
od -An -tx4 -v "$version" | grep -q 04b00409 || fail "no translation 0x409, 1200"

# The application manifest: started with the caller's rights, written for Windows 7 to 11.
manifest=$(resource --type=24 --name=1 | tr -d '\r')
grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$manifest" || fail "the manifest does not ask to run as invoker"
for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
  1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  grep -qi "supportedOS Id=\"{$os}\"" <<<"$manifest" || fail "the manifest does not name the system {$os}"
done

# A GUI program for Windows 7 and later, aware of terminal servers, that needs no DLL but the system's.
headers=$("$objdump" -p "$exe")
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not a Windows GUI program"
grep -Eq '^MajorSubsystemVersion[[:space:]]+6$' <<<"$headers" && grep -Eq '^MinorSubsystemVersion[[:space:]]+1$' <<<"$headers" ||
  fail "the subsystem version is not 6.1 (Windows 7)"
grep -q TERMINAL_SERVICE_AWARE <<<"$headers" || fail "not marked terminal-server aware"
while read -r dll; do
  case ${dll,,} in
    kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll | advapi32.dll | shell32.dll | ole32.dll | ucrtbase.dll | api-ms-win-*) ;;
    *) fail "needs $dll" ;;
  esac
done < <(awk '/DLL Name:/ { print $3 }' <<<"$headers")

((failures == 0)) && echo "$(basename "$exe"): resources, manifest, version record, subsystem and imports as expected"
exit $((failures > 0))
