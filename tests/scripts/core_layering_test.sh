#!/usr/bin/env bash
# The core's parts include only the parts they may use, each header named by
# its part ("core/map/data_lines.h"); the core includes nothing of the front
# ends; only the Win32 backend includes a Windows header.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

declare -A may_use=(
    [text]="text"
    [platform]="platform"
    [executable]="executable platform text"
    [map]="map platform text"
)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for part in "${!may_use[@]}"; do
    while IFS= read -r found; do
        file="${found%%:*}"
        header="${found#*#include \"}"
        header="${header%\"}"
        used="${header#core/}"
        used="${used%%/*}"
        if [[ "$header" != core/*/* ]]; then
            fail "$file includes \"$header\", which names no part of the core"
        elif [[ " ${may_use[$part]} " != *" $used "* ]]; then
            fail "$file ($part) includes $header ($used)"
        fi
    done < <(grep -rnoE '#include "[^"]+"' "core/$part" || true)
done

while IFS= read -r found; do
    file="${found%%:*}"
    [[ "$file" == core/platform/win32_* || "$file" == core/platform/win32/* ]] ||
        fail "$file includes a Windows header"
done < <(grep -rniE '#include <(windows|winbase|winnt|shellapi|commdlg)\.h>' core || true)

unsorted="$(find core -name '*.h' -o -name '*.cpp' | grep -vE '^core/(text|platform|executable|map)/' || true)"
[[ -z "$unsorted" ]] || fail "sources outside the core's parts: $unsorted"

((failures == 0)) && echo "ok: the core's parts include only what they may use"
((failures == 0))
