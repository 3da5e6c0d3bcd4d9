#!/bin/sh
# The title's replay entry (demo/scripts/title-replay.txt) plays the replay
# its file dialog is given: the demo's recorded replay, put into
# user_data/rpl4, plays frame for frame as `--replay` plays it
# (demo/scripts/replay-demo.hashes), on both back ends.
#   title_replay.sh PLAYER GAME_DIR
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
player="$1"
game="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for backEnd in 1 0; do
    rm -rf "$work/game"
    cp -r "$game" "$work/game"
    rm -rf "$work/game/user_data"
    mkdir -p "$work/game/user_data/rpl4"
    cp "$work/game/data/stg4/s01-demo.rpl4_877" "$work/game/user_data/rpl4/"
    printf 'Direct3D=%s\nWindowMode=1\nExit\n' "$backEnd" > "$work/game/System.ini"
    "$here/scripts/run-demo-script.sh" "$player" "$work/game" "$here/demo/scripts/title-replay.txt" --state-hash \
        > "$work/hashes.txt" 2> "$work/stderr.txt" ||
        { echo "Direct3D=$backEnd: the run failed"; cat "$work/stderr.txt"; status=1; continue; }
    grep -q '^\[file\] .* -> "s01-demo.rpl4_877"$' "$work/stderr.txt" ||
        { echo "Direct3D=$backEnd: the replay dialog was not answered as expected"; cat "$work/stderr.txt"; status=1; }
    played=$(wc -l < "$work/hashes.txt")
    [ "$played" -ge 200 ] || { echo "Direct3D=$backEnd: only $played frames of the replay were played"; status=1; continue; }
    head -n "$played" "$here/demo/scripts/replay-demo.hashes" | cmp -s - "$work/hashes.txt" ||
        { echo "Direct3D=$backEnd: the replay does not play as recorded"; diff "$here/demo/scripts/replay-demo.hashes" "$work/hashes.txt" | head -n 5; status=1; }
done
[ "$status" = 0 ] && echo "the title's replay entry plays the demo's replay"
exit "$status"
