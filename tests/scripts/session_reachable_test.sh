#!/usr/bin/env bash
# session_reachable_test.sh SESSION_REACHABLE.sh
# Where ./run starts the program rather than taking a screenshot: a Wayland compositor's socket, named
# absolutely or under XDG_RUNTIME_DIR, or an X display that answers; not a name with no socket behind it.
set -uo pipefail
source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools Xvfb xdpyinfo python3

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/wayland-9"
exec {number}< <(Xvfb -displayfd 1 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r -u "$number" x_number

script=$(realpath "$1")
failures=0
row() {  # expected (yes/no), description, then the environment
  local expected=$1 what=$2
  shift 2
  local got=no
  env -u WAYLAND_DISPLAY -u DISPLAY -u XDG_RUNTIME_DIR "$@" bash -c 'source "$0"; session_reachable' "$script" &&
    got=yes
  if [[ $got != "$expected" ]]; then
    echo "FAIL: $what: reachable is '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}
row yes "a compositor's socket under XDG_RUNTIME_DIR, no X" WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR="$work"
row yes "a compositor's socket named by its path, no X" WAYLAND_DISPLAY="$work/wayland-9"
row no "a compositor's name with no socket, no X" WAYLAND_DISPLAY=wayland-8 XDG_RUNTIME_DIR="$work"
row yes "an X display that answers" DISPLAY=":$x_number"
row no "an X display that is not there" DISPLAY=":$((x_number + 97))"
row no "nothing at all"
((failures == 0)) && echo "session_reachable: every row as expected"
exit $((failures > 0))
