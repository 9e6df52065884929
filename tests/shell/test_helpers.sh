# What the tests' shell scripts share. Sourced, never run.

# Ends the script as ctest's "skipped" (77) unless every named tool is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

# Reports a finding and counts it; a script ends with `exit $((failures > 0))` or its own summary.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Waits until the command succeeds, for at most $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# Prints what `appstreamcli validate --pedantic` finds in the metainfo $1, offline, but the one finding kept on
# purpose: the id's capitals (see packaging/README.md); fails if appstreamcli rejects the file.
appstream_findings() {
  local report status=0
  report=$(appstreamcli validate --no-net --pedantic --no-color "$1" 2>&1) || status=$?
  grep -E '^[EWIP]: ' <<<"$report" | grep -v ': cid-contains-uppercase-letter$' || true
  return $status
}
