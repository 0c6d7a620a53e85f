#!/usr/bin/env bash
# No include cycle anywhere in the sources: no two files include each other's
# headers, directly or through others. A header and its source (x.h, x.cpp)
# are one file here, for a reader meets them as one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

folders=(core cli ui driving tests fuzz bench)

declare -A uses=()  # a file (its path without .h or .cpp): the files whose headers it includes
declare -A state=() # of the walk: 1 on the path being walked, 2 done
while IFS= read -r found; do
    file="${found%%:*}"
    header="${found#*#include \"}"
    header="${header%\"}"
    # A header is named from the top of the sources, or from the including file's folder.
    [[ -f "$header" ]] || header="$(dirname "$file")/$header"
    [[ "$header" == *.h && -f "$header" ]] || continue
    from="${file%.*}"
    to="${header%.h}"
    [[ "$from" == "$to" ]] && continue
    uses[$from]+=" $to"
done < <(grep -rnoE --include='*.h' --include='*.cpp' '#include "[^"]+"' "${folders[@]}" || true)

failures=0
path=()
# Walks from `1` depth first; a file met again while on the path closes a cycle.
walk() {
    local file=$1 next
    state[$file]=1
    path+=("$file")
    for next in ${uses[$file]:-}; do
        if [[ "${state[$next]:-}" == 1 ]]; then
            local cycle="" i started=0
            for i in "${path[@]}"; do
                [[ "$i" == "$next" ]] && started=1
                ((started)) && cycle+="$i -> "
            done
            echo "FAIL: an include cycle: $cycle$next"
            failures=$((failures + 1))
        elif [[ -z "${state[$next]:-}" ]]; then
            walk "$next"
        fi
    done
    unset 'path[${#path[@]}-1]'
    state[$file]=2
}
for file in "${!uses[@]}"; do
    [[ -z "${state[$file]:-}" ]] && walk "$file"
done

((failures == 0)) && echo "ok: no include cycle in ${folders[*]}"
((failures == 0))
