#!/usr/bin/env bash
# Checks that engine/ is a one-way stack: a file in one folder includes only headers of its
# own folder and of the folders below it. The order is the one in engine/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."

stack=(Math Core Bullet Shapes Collision Body Constraints Query Physics)

level_of() {
    local i
    for i in "${!stack[@]}"; do
        [ "${stack[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo "engine/$1 is not in the stack of $0" >&2
    exit 2
}

violations=0
for folder in engine/*/; do
    folder=$(basename "$folder")
    level=$(level_of "$folder")
    while IFS=: read -r file line included; do
        included_level=$(level_of "$included")
        if [ "$included_level" -gt "$level" ]; then
            echo "$file:$line includes engine/$included/, which is above $folder" >&2
            violations=$((violations + 1))
        fi
    done < <(grep -rnoE '^#include "engine/[A-Za-z]+/' "engine/$folder" | sed -E 's|#include "engine/([A-Za-z]+)/|\1|')
done
if [ "$violations" -gt 0 ]; then
    echo "$violations includes go up the engine stack" >&2
    exit 1
fi
echo "The engine folders include only themselves and the folders below them."
