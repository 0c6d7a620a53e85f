#!/usr/bin/env bash
# The scripts give what they start a UTF-8 locale whatever the caller's, and
# leave a caller's UTF-8 locale alone.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
common="$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"

# The charmap and LC_ALL that a script sourcing common.sh runs with, started
# with nothing in its environment but the given variables.
locale_after_sourcing() {
    env -i PATH="$PATH" "$@" bash -c 'source "$0" && echo "$(locale charmap) ${LC_ALL:-unset}"' "$common"
}
expect 'UTF-8 C.UTF-8' locale_after_sourcing
expect 'UTF-8 C.UTF-8' locale_after_sourcing LANG=C
expect 'UTF-8 C.UTF-8' locale_after_sourcing LC_ALL=POSIX LANG=C.UTF-8
expect 'UTF-8 unset' locale_after_sourcing LANG=C.UTF-8
((failures == 0))
