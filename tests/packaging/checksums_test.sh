#!/usr/bin/env bash
# checksums_test.sh DIST_DIR
# SHA256SUMS lists every distributable beside it, and each one's checksum holds.
set -euo pipefail
dist=$1

source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools sha256sum
sums=$dist/SHA256SUMS
[[ -f $sums ]] || { echo "FAIL: no $sums"; exit 1; }
listed=$(awk '{ sub(/^\*/, "", $2); print $2 }' "$sums" | sort)
present=$(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | sort)
[[ $listed == "$present" ]] || fail "SHA256SUMS lists
$listed
but $dist holds
$present"
(cd "$dist" && sha256sum --check --strict --quiet SHA256SUMS) || fail "a checksum in SHA256SUMS does not hold"

((failures == 0)) && echo "SHA256SUMS: $(wc -l <<<"$listed") files, every checksum holds"
exit $((failures > 0))
