#!/usr/bin/env bash
# Fails when an include points up: a game module including one listed after it in
# scripts/module-order.txt, or platform/ including any game module. Prints each offender
# as file:line.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t modules < <(grep -E '^[a-z]' scripts/module-order.txt)
declare -A rank
for i in "${!modules[@]}"; do rank[${modules[$i]}]=$i; done

bad=0
check() {  # check DIR RANK: files under DIR may include modules of rank below RANK only
    local dir=$1 own=$2 file line target module
    [[ -d $dir ]] || return 0
    while IFS=: read -r file line target; do
        module=${target%%/*}
        [[ -n ${rank[$module]+x} ]] || continue
        if (( rank[$module] > own )); then
            echo "$file:$line: includes $target, above $dir in scripts/module-order.txt" >&2
            bad=1
        fi
    done < <(grep -rnoE --include='*.hpp' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$dir" |
             sed -E 's/^([^:]+):([0-9]+):.*"([^"]+)"$/\1:\2:\3/')
}

check platform -1
for module in "${modules[@]}"; do check "$module" "${rank[$module]}"; done

if (( bad )); then
    echo "include check failed: an include points up" >&2
    exit 1
fi
echo "include check passed: ${modules[*]}"
