# Sourced by the packaging tests: a private virtual X display with a window manager, as a desktop has, and
# helpers to wait for things on it, click on it and see what it shows. Everything started here is stopped
# when the test exits.

source "$(dirname "${BASH_SOURCE[0]}")/../shell/test_helpers.sh"

session_work=$(mktemp -d)
session_pids=()
session_cleanup() {
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$session_work"
}
trap session_cleanup EXIT
trap 'exit 130' INT TERM

start_desktop() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$session_work/display" >"$session_work/xvfb.log" 2>&1 &
  session_pids+=($!)
  wait_for 30 test -s "$session_work/display" || { echo "Xvfb did not start" >&2; cat "$session_work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$session_work/display")"
  # Openbox announces itself before it has finished starting, and a window mapped in between can stay
  # unmanaged and unmapped for good; it runs the --startup command once it is done.
  openbox --sm-disable --startup "touch $session_work/openbox.started" >"$session_work/openbox.log" 2>&1 &
  session_pids+=($!)
  wait_for 30 eval 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' &&
    wait_for 30 test -e "$session_work/openbox.started" ||
    { echo "openbox did not start" >&2; cat "$session_work/openbox.log" >&2; exit 1; }
}

# The id of the viewable top-level window titled $1, if there is one.
viewable_window() {
  local id
  for id in $(xwininfo -root -tree | awk -v title="\"$1\":" '$2 == title { print $1 }'); do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
  done
  return 1
}

# Waits up to $2 seconds for a viewable window titled $1 and prints its id.
wait_for_window() {
  local deadline=$((SECONDS + $2)) id
  until id=$(viewable_window "$1"); do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
  echo "$id"
}

# Wine in a fresh prefix of this test's own, made now. The 64-bit loader where there is one.
start_wine() {
  if command -v wine64 >/dev/null; then
    wine=wine64
  elif [[ -x /usr/lib/wine/wine64 ]]; then
    wine=/usr/lib/wine/wine64
  else
    wine=wine
  fi
  export WINEPREFIX=$session_work/wineprefix WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  "$wine" wineboot --init >"$session_work/wineboot.log" 2>&1 || { cat "$session_work/wineboot.log" >&2; exit 1; }
  wineserver -w
  trap 'wineserver -k 2>/dev/null || true; session_cleanup' EXIT
}

# The box "left top width height" of the control $2 in the control table as the build writes it for the tests
# ($1, one JSON object a line: see tests/accessibility/control_children.cpp).
control_box() {
  sed -n "s/^{\"control\": \"$2\",.*\"box\": \[\([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)\]}$/\1 \2 \3 \4/p" "$1" |
    grep . || { echo "no control $2 in $1" >&2; return 1; }
}

# Where the window $1's own pixel (0, 0) is on the screen: "x y".
window_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }'
}

# A press and release of the left button at the screen's pixel ($1, $2).
click_at() {
  xdotool mousemove --sync "$1" "$2" click 1
}

# A digest of what the screen shows in the box "x y width height" ($1 to $4), in screen pixels.
box_digest() {
  import -silent -window root -crop "$3x$4+$1+$2" rgb:- | md5sum | cut -d' ' -f1
}

# Waits up to $5 seconds for the box ($1 to $4) to show something other than the digest $6.
wait_for_box_change() {
  local deadline=$((SECONDS + $5))
  until [[ $(box_digest "$1" "$2" "$3" "$4") != "$6" ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# Whether process $1 runs: there and not a zombie waiting to be reaped.
running() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
  [[ -n $state && $state != Z ]]
}
