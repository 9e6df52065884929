#!/usr/bin/env bash
# reproducible_test.sh SOURCE_DIR
# What a distribution checks before it trusts a release: two clones of the same commit, at different paths,
# built by ./package at times 40 days apart, in other time zones, languages and umasks, give byte-identical
# distributables. Where they differ it names the file, and for the .deb the member.
set -euo pipefail
source_dir=$1

source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools git faketime cmp ar
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
commit=$(git -C "$source_dir" rev-parse HEAD)

# build NAME FOLDER UMASK TZ LANGUAGE [FAKETIME OFFSET]: a fresh clone of the commit at FOLDER, packaged there.
build() {
  local name=$1 folder=$2 mask=$3 zone=$4 language=$5 offset=${6:-}
  git clone --quiet --no-local "$source_dir" "$folder"
  git -C "$folder" checkout --quiet --detach "$commit"
  local clock=()
  # A later clock, but files' times as the file system keeps them (libfaketime would shift those too, which
  # no build 40 days later sees).
  [[ -z $offset ]] || clock=(env NO_FAKE_STAT=1 faketime -f "$offset")
  (cd "$folder" && umask "$mask" &&
    env -u SOURCE_DATE_EPOCH TZ="$zone" LC_ALL="$language" CMAKE_BUILD_PARALLEL_LEVEL=4 "${clock[@]}" ./package) \
    >"$work/$name.log" 2>&1 || { echo "FAIL: ./package failed in the $name clone: $(tail -n 5 "$work/$name.log")"; exit 1; }
}
build first "$work/first/split-second" 022 UTC C.UTF-8
build second "$work/elsewhere/a/longer/path/copy" 077 Pacific/Chatham C +40d

first=$work/first/split-second/dist second=$work/elsewhere/a/longer/path/copy/dist
names=$(cd "$first" && ls)
[[ $names == "$(cd "$second" && ls)" ]] || fail "the two builds made other files: $names / $(cd "$second" && ls | tr '\n' ' ')"
for file in $names; do
  cmp -s "$first/$file" "$second/$file" && continue
  if [[ $file == *.deb ]]; then
    mkdir -p "$work/ar1" "$work/ar2"
    (cd "$work/ar1" && ar x "$first/$file") && (cd "$work/ar2" && ar x "$second/$file")
    members=$(cd "$work/ar1" && for member in *; do cmp -s "$member" "../ar2/$member" || echo -n "$member "; done)
    fail "$file differs between the builds (members: ${members:-none, so their headers: times, modes or owners})"
  else
    fail "$file differs between the builds"
  fi
done

((failures == 0)) && echo "commit ${commit:0:12}, built twice at other paths, times, zones and umasks: $(echo $names) identical"
exit $((failures > 0))
