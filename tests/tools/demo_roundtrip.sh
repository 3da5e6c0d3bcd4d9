#!/bin/sh
# Every record file of the demo game survives dump then build byte for byte,
# and the project passes the check.
set -eu
quillkit="$1"
game="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count=0
for file in $(find "$game/data" -type f); do
    "$quillkit" dump "$file" > "$work/dump.json"
    "$quillkit" build "$work/dump.json" -o "$work/rebuilt"
    cmp "$file" "$work/rebuilt"
    count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "no files in $game/data"; exit 1; }
"$quillkit" check "$game"
echo "$count files round-tripped"
