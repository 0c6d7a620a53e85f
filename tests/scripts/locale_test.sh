#!/usr/bin/env bash
# The scripts give what they start a UTF-8 locale whatever the caller's, and
# leave a caller's UTF-8 locale alone.
set -euo pipefail
common="$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"

failures=0
# Prints the charmap and LC_ALL that a script sourcing common.sh runs with,
# started with nothing in its environment but the given variables.
locale_after_sourcing() {
    env -i PATH="$PATH" "$@" bash -c 'source "$0" && echo "$(locale charmap) ${LC_ALL:-unset}"' "$common"
}
expect() {
    local wanted="$1" got
    shift
    got="$(locale_after_sourcing "$@")"
    if [[ "$got" == "$wanted" ]]; then
        echo "ok: ${*:-no locale}"
    else
        echo "FAIL: ${*:-no locale}: expected '$wanted', got '$got'"
        failures=$((failures + 1))
    fi
}
expect 'UTF-8 C.UTF-8'
expect 'UTF-8 C.UTF-8' LANG=C
expect 'UTF-8 C.UTF-8' LC_ALL=POSIX LANG=C.UTF-8
expect 'UTF-8 unset' LANG=C.UTF-8
((failures == 0))
