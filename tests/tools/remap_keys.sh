#!/bin/sh
# The scripted remapping (demo/scripts/remap-keys.txt) leaves the key
# configuration file the editing tool would write, byte for byte: the
# standard keys but Q for button 1 and pad 1's third button for button 2,
# twelve entries, mapping on, nothing reserved. Back on the title the
# new mapping holds at once: Z does nothing, Q decides.
#   remap_keys.sh PLAYER GAME_DIR
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
player="$1"
game="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game" "$work/game"
rm -rf "$work/game/user_data"
printf 'Direct3D=1\nWindowMode=1\nExit\n' > "$work/game/System.ini"
"$here/scripts/run-demo-script.sh" "$player" "$work/game" "$here/demo/scripts/remap-keys.txt" \
    --sound-log "$work/sounds.txt" > /dev/null 2> "$work/stderr.txt" ||
    { echo "the run failed"; cat "$work/stderr.txt"; exit 1; }

file="$work/game/user_data/KeyConfig.dat"
[ -f "$file" ] || { echo "no user_data/KeyConfig.dat was written"; exit 1; }
# Each entry: device (4 bytes), code (2), padding (2); little-endian.
expected="08 00 00 00 25 00 00 00
08 00 00 00 27 00 00 00
08 00 00 00 26 00 00 00
08 00 00 00 28 00 00 00
08 00 00 00 51 00 00 00
00 00 00 00 04 00 00 00
08 00 00 00 43 00 00 00
08 00 00 00 56 00 00 00
08 00 00 00 41 00 00 00
08 00 00 00 53 00 00 00
08 00 00 00 44 00 00 00
08 00 00 00 46 00 00 00
0c 00 00 00 01 00 00 00
00 00 00 00"
written=$(od -An -tx1 -v -w8 "$file" | sed 's/^ *//')
if [ "$written" != "$expected" ]; then
    echo "KeyConfig.dat differs from the expected bytes:"
    printf '%s\n' "$written"
    exit 1
fi
[ ! -e "$file.tmp" ] || { echo "the temporary file was left behind"; exit 1; }
grep -q '^frame 120:' "$work/sounds.txt" && { echo "Z still worked after the remapping"; exit 1; }
grep -q '^frame 125: effect 1 ' "$work/sounds.txt" || { echo "Q did not decide on the title"; cat "$work/sounds.txt"; exit 1; }
echo "the remapping was written as expected and used at once"
