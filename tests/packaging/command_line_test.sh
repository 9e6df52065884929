#!/usr/bin/env bash
# command_line_test.sh PROGRAM PRODUCT VERSION
# The installed program as packagers' tools and a terminal use it, with no display at all: --version and
# --help answer on standard output with status 0; anything else is one line on standard error, status 2.
set -euo pipefail
program=$1 product=$2 version=$3
source "$(dirname "$0")/../shell/test_helpers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# arguments | status | the first line of standard output | lines of standard error
rows=(
  "--version|0|$product $version|0"
  "--help|0|Usage: *|0"
  "--verbose|2||1"
  "--version --help|2||1"
)
for row in "${rows[@]}"; do
  IFS='|' read -r arguments status first errors <<<"$row"
  read -ra words <<<"$arguments"
  got=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" "${words[@]}" >"$work/out" 2>"$work/err" || got=$?
  ((got == status)) || fail "$arguments: status $got, not $status: $(cat "$work/err")"
  # shellcheck disable=SC2053  # the expected first line may be a pattern
  [[ $(head -n1 "$work/out") == $first ]] || fail "$arguments: standard output begins '$(head -n1 "$work/out")'"
  (($(wc -l <"$work/err") == errors)) || fail "$arguments: standard error is not $errors lines: $(cat "$work/err")"
done

((failures == 0)) && echo "without a display, the program answered ${#rows[@]} command lines as it should"
exit $((failures > 0))
