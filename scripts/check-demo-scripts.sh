#!/bin/sh
# Every scripted demo run that keeps its state hashes (demo/scripts/NAME.hashes)
# plays to exactly those, frame by frame, with Direct3D and with DirectDraw,
# in whatever build PLAYER comes from.
#   scripts/check-demo-scripts.sh PLAYER GAME_DIR
# After a deliberate change of the demo, scripts/update-demo-hashes.sh
# writes the hashes again.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
player="$1"
game="$2"
# A sanitized build reports only our own leaks.
LSAN_OPTIONS="suppressions=$here/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for hashes in "$here"/demo/scripts/*.hashes; do
    [ -e "$hashes" ] || continue
    script="${hashes%.hashes}.txt"
    name=$(basename "$script" .txt)
    for backEnd in 1 0; do
        rm -rf "$work/game"
        cp -r "$game" "$work/game"
        rm -rf "$work/game/user_data"
        rm -f "$work/game/Report_Game.txt"
        printf 'Direct3D=%s\nWindowMode=1\nExit\n' "$backEnd" > "$work/game/System.ini"
        if ! "$here/scripts/run-demo-script.sh" "$player" "$work/game" "$script" --state-hash > "$work/$name.out" 2> "$work/$name.err"; then
            echo "$name (Direct3D=$backEnd): the run failed"; cat "$work/$name.err"; status=1; continue
        fi
        if ! cmp -s "$work/$name.out" "$hashes"; then
            echo "$name (Direct3D=$backEnd): the state hashes differ from $hashes"
            diff "$hashes" "$work/$name.out" | head -n 5
            status=1
        fi
    done
done
[ "$status" = 0 ] && echo "demo scripts play as recorded"
exit "$status"
