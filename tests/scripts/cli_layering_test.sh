#!/usr/bin/env bash
# The command line's parts in one direction: its texts (cli/texts/) word the
# plain values of cli/findings.h and of the core, and include nothing that
# acts; the findings include only the core; the commands use both. Every
# include of cli/ names its header from the top ("cli/texts/map_texts.h").
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# What each part may include, as patterns of the header's path.
may_include() {
    local file=$1 header=$2
    case "$file" in
    cli/findings.h) [[ "$header" == core/*/* ]] ;;
    cli/texts/*) [[ "$header" == core/*/* || "$header" == cli/texts/* || "$header" == cli/findings.h ]] ;;
    *) [[ "$header" == core/*/* || "$header" == cli/* ]] ;;
    esac
}

while IFS= read -r found; do
    file="${found%%:*}"
    header="${found#*#include \"}"
    header="${header%\"}"
    if [[ ! -f "$header" ]]; then
        fail "$file includes \"$header\", which is no header named from the top of the sources"
    elif ! may_include "$file" "$header"; then
        fail "$file includes $header, which its part may not use"
    fi
done < <(grep -rnoE '#include "[^"]+"' cli || true)

((failures == 0)) && echo "ok: the command line's texts include only the core, each other and the findings"
((failures == 0))
