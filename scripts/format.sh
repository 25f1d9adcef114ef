#!/usr/bin/env bash
# Formats every C and C++ file under include, src, engine, tests, bench and examples with
# the tree's .clang-format. With --check it changes nothing, lists the files that differ
# and fails when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=format
case "${1:-}" in
    "") ;;
    --check) mode=check ;;
    *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

if ! command -v clang-format >/dev/null; then
    echo "clang-format is missing (Debian: apt-get install clang-format)" >&2
    exit 2
fi

mapfile -t files < <(find include src engine tests bench examples -type f \
    \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) | sort)

if [ "$mode" = format ]; then
    clang-format -i --style=file "${files[@]}"
    exit 0
fi

unformatted=0
for file in "${files[@]}"; do
    if ! clang-format --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "$file"
        unformatted=$((unformatted + 1))
    fi
done
if [ "$unformatted" -gt 0 ]; then
    echo "$unformatted of ${#files[@]} files need formatting: run scripts/format.sh" >&2
    exit 1
fi
echo "All ${#files[@]} files are formatted."
