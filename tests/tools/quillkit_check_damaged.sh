#!/bin/sh
# quillkit check passes the demo game, warning once of each optional image
# it lacks, and names each broken file of a damaged copy and exits non-zero.
set -u
quillkit="$1"
game="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game" "$work/game"
rm -f "$work/game/bmp/Character2.bmp"
"$quillkit" check "$work/game" > "$work/intact.txt" || { echo "check refused the demo game"; cat "$work/intact.txt"; exit 1; }
[ "$(grep -c "warning: bmp/Character2.bmp: missing" "$work/intact.txt")" = 1 ] || { cat "$work/intact.txt"; exit 1; }
rm "$work/game/data/database/Picture.dat"
# A list count far beyond the bytes of the file.
printf '\377\377\377\177' | dd of="$work/game/data/database/Bgm.dat" bs=1 seek=4 conv=notrunc 2>/dev/null
rm "$work/game/bmp/Symbol.bmp"
printf 'BM' > "$work/game/bmp/Word.bmp"
# A world map row pitch of 16, too narrow for its width.
printf '\020\000\000\000' | dd of="$work/game/data/WorldMap.dat" bs=1 seek=16 conv=notrunc 2>/dev/null
# A stage whose last byte is lost no longer ends with its trailer.
stage="$work/game/data/stg4/s01.stg4_000"
head -c $(($(wc -c < "$stage") - 1)) "$stage" > "$work/cut" && mv "$work/cut" "$stage"

if "$quillkit" check "$work/game" > "$work/out.txt"; then
    echo "check passed a damaged project"; cat "$work/out.txt"; exit 1
fi
grep -q "data/database/Picture.dat: missing" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
grep -q "Bgm.dat: damaged" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
grep -q "WorldMap.dat: damaged: world map row pitch 16" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
grep -q "bmp/Symbol.bmp: missing" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
grep -q "bmp/Word.bmp: damaged" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
grep -q "s01.stg4_000: damaged: the file does not end with the stage trailer" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
echo "damaged project refused"
