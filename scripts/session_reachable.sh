# session_reachable: whether the program has somewhere to show its window: a Wayland compositor's socket
# (a Wayland session without XWayland has no X display) or an X display that answers.
session_reachable() {
  local socket=${WAYLAND_DISPLAY:-}
  [[ -n $socket && $socket != /* ]] && socket=${XDG_RUNTIME_DIR:-}/$socket
  [[ -n $socket && -S $socket ]] && return 0
  [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1
}
