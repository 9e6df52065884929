#!/usr/bin/env bash
# lock_wait_test.sh PACKAGES_SCRIPT
# The scripts wait for the package manager's lock as apt and dpkg take it (a POSIX record lock), saying for
# whom, and do not wait for a lock on another file.
set -euo pipefail
source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools python3
source "$1"
work=$(mktemp -d)
holder=""
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
touch "$work/lock" "$work/other"

# Holds the lock on $work/lock as dpkg does, until it is told to let go (the file "release" appears).
python3 -c '
import fcntl, os, sys, time
lock = open(sys.argv[1], "w")
fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[1] + ".held", "w").close()
while not os.path.exists(sys.argv[2]): time.sleep(0.05)
' "$work/lock" "$work/release" &
holder=$!
wait_for 10 test -e "$work/lock.held" || { echo "FAIL: the helper did not take the lock"; exit 1; }

wait_for_lock "$work/other" 2>"$work/other.log"
[[ -s $work/other.log ]] && fail "it waited for a lock on another file: $(cat "$work/other.log")"

wait_for_lock "$work/lock" 2>"$work/lock.log" &
waiter=$!
wait_for 10 test -s "$work/lock.log" || fail "it did not say that it waits for the lock"
grep -q "process $holder (python3)" "$work/lock.log" || fail "it did not name the lock's holder: $(cat "$work/lock.log")"
kill -0 "$waiter" 2>/dev/null || fail "it stopped waiting while the lock was held"
touch "$work/release"
wait "$holder"
holder=""
wait "$waiter" || fail "waiting for the lock failed once it was released"

((failures == 0)) && echo "it waited for the held lock, named its holder and went on once it was released"
exit $((failures > 0))
