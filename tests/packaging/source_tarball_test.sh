#!/usr/bin/env bash
# source_tarball_test.sh SOURCES.tar.gz SOURCE_DIR
# The source tarball holds exactly the files git tracks at the commit it was made from, in one folder named
# after the release, and the program builds from it alone.
set -euo pipefail
tarball=$1 source_dir=$2

source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools git tar cmake ninja
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

folder=$(basename "$tarball" .tar.gz)
# (git reads the first header only, so zcat is cut off: a process substitution, whose status does not count.)
commit=$(git get-tar-commit-id < <(zcat "$tarball")) || { echo "FAIL: $tarball names no commit"; exit 1; }
git -C "$source_dir" cat-file -e "$commit^{commit}" 2>/dev/null || { echo "SKIP: commit $commit is not in $source_dir"; exit 77; }
tar -tzf "$tarball" | grep -v '/$' | sort >"$work/packed"
git -C "$source_dir" ls-tree -r --name-only "$commit" | sed "s|^|$folder/|" | sort >"$work/tracked"
differences=$(diff "$work/tracked" "$work/packed") ||
  fail "the tarball's files are not the tracked files of $commit (< tracked only, > packed only): $differences"

tar -xzf "$tarball" -C "$work"
[[ -d $work/$folder ]] || { echo "FAIL: the tarball has no folder $folder"; exit 1; }
(cd "$work/$folder" && cmake --preset linux-release >"$work/configure.log" 2>&1 &&
  cmake --build --preset linux-release >"$work/build.log" 2>&1) ||
  fail "the program does not build from the tarball: $(tail -n 5 "$work/configure.log" "$work/build.log" 2>/dev/null)"
[[ -x $work/$folder/build/linux-release/app/stopwatch ]] || fail "building from the tarball made no program"

((failures == 0)) && echo "$(basename "$tarball"): the $(wc -l <"$work/tracked") tracked files of ${commit:0:12}, and the program builds from them"
exit $((failures > 0))
