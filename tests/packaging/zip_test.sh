#!/usr/bin/env bash
# zip_test.sh PACKAGE.zip NAME
# The portable zip: one folder holding the program, its licence, the third-party notices and a read-me, and
# nothing else; unpacked, the program starts under Wine and shows its window.
set -euo pipefail
zip=$(realpath "$1") name=$2

source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools unzip Xvfb openbox xwininfo xprop wineserver
source "$(dirname "$0")/desktop_session.sh"

folder=$(basename "$zip" .zip)
listing=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$folder/LICENSE.txt" "$folder/README.txt" "$folder/THIRD-PARTY-NOTICES.txt" \
  "$folder/$name.exe" | sort)
[[ $listing == "$expected" ]] || fail "the zip holds
$listing
instead of
$expected"

unzip -q "$zip" -d "$session_work/unpacked"
files=$session_work/unpacked/$folder
grep -q '^MIT License' "$files/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
for part in 'MinGW-w64 runtime' winpthreads 'GCC Runtime Library Exception'; do
  grep -q "$part" "$files/THIRD-PARTY-NOTICES.txt" || fail "THIRD-PARTY-NOTICES.txt does not name $part"
done
grep -q $'\r$' "$files/README.txt" || fail "README.txt does not have Windows line ends"

start_desktop
start_wine
(cd "$files" && exec "$wine" "./$name.exe") >"$session_work/program.log" 2>&1 &
session_pids+=($!)
wait_for_window Form1 60 >/dev/null || fail "$name.exe from the zip showed no window under Wine"

((failures == 0)) && echo "$(basename "$zip"): the four files, and the program starts under Wine"
exit $((failures > 0))
