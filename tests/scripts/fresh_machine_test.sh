#!/usr/bin/env bash
# scripts/fresh-machine leaves nothing behind: no mount, no process and no
# root folder, whether the command passes, fails or is interrupted. It makes
# three roots (about a minute); run it as root, by hand:
#
#   tests/scripts/fresh_machine_test.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

leftovers() {
    { findmnt -rn -o TARGET | grep '/quelltide-fresh\.' || true; } | sed 's/^/mounted: /'
    for link in /proc/[0-9]*/root; do
        [[ "$(readlink "$link" 2>/dev/null)" == */quelltide-fresh.* ]] && echo "running: ${link%/root}"
    done
    compgen -G '/var/tmp/quelltide-fresh.*' | sed 's/^/left: /' || true
}

failures=0
check() {
    local name="$1" wanted="$2" got="$3" left
    left="$(leftovers)"
    if [[ "$got" == "$wanted" && -z "$left" ]]; then
        echo "ok: $name (status $got)"
    else
        echo "FAIL: $name: status $got (expected $wanted)${left:+, left behind:}"
        [[ -z "$left" ]] || echo "$left"
        failures=$((failures + 1))
    fi
}

[[ -z "$(leftovers)" ]] || { echo "something is left from an earlier run:"; leftovers; exit 1; }

status=0
scripts/fresh-machine bash -c 'sleep 1000 & exit 0' >/dev/null 2>&1 || status=$?
check "a command that passes, leaving a process behind" 0 "$status"

status=0
scripts/fresh-machine bash -c 'sleep 1000 & exit 3' >/dev/null 2>&1 || status=$?
check "a command that fails" 3 "$status"

# Interrupted while the command runs. With job control on, the job starts
# with SIGINT at its default, as from a terminal (else a script's background
# job ignores it).
log="$(mktemp)"
set -m
scripts/fresh-machine bash -c 'sleep 1000 & sleep 1000' >"$log" 2>&1 &
job=$!
set +m
for _ in {1..1200}; do
    grep -q "in the fresh root" "$log" && break
    sleep 0.5
done
kill -INT "$job"
status=0
wait "$job" || status=$?
rm -f "$log"
check "a command interrupted" 130 "$status"
((failures == 0))
