#!/bin/sh
# A recorded attempt plays back exactly: the scripted run of
# demo/scripts/replay-record.txt saves its attempt with F1 on its last
# frame, and the saved file, played with --replay, gives the recording's
# state hash on every frame, on its first pass and again after it starts
# over; with Direct3D and with DirectDraw, in whatever build PLAYER comes
# from.
#   replay_roundtrip.sh PLAYER GAME_DIR
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
player="$1"
game="$2"
LSAN_OPTIONS="suppressions=$here/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for backEnd in 1 0; do
    rm -rf "$work/game"
    cp -r "$game" "$work/game"
    rm -rf "$work/game/user_data"
    printf 'Direct3D=%s\nWindowMode=1\nExit\n' "$backEnd" > "$work/game/System.ini"
    if ! "$here/scripts/run-demo-script.sh" "$player" "$work/game" "$here/demo/scripts/replay-record.txt" \
        --state-hash > "$work/recorded" 2> "$work/record.err"; then
        echo "Direct3D=$backEnd: the recording run failed"; cat "$work/record.err"; status=1; continue
    fi
    frames=$(wc -l < "$work/recorded")
    if [ ! -f "$work/game/user_data/rpl4/roundtrip.rpl4_877" ] || [ "$frames" -lt 100 ]; then
        echo "Direct3D=$backEnd: no replay was saved after $frames frames"; cat "$work/record.err"; status=1; continue
    fi
    # Long enough for two passes with their fade-in and banners.
    if ! "$player" --headless --no-instance-lock --project "$work/game" --state-hash --frames $((2 * frames + 300)) \
        --replay 'user_data\rpl4\roundtrip.rpl4_877' > "$work/played" 2> "$work/play.err"; then
        echo "Direct3D=$backEnd: the playback failed"; cat "$work/play.err"; status=1; continue
    fi
    cat "$work/recorded" "$work/recorded" > "$work/expected"
    head -n $((2 * frames)) "$work/played" > "$work/two-passes"
    if ! cmp -s "$work/expected" "$work/two-passes"; then
        echo "Direct3D=$backEnd: the playback's state hashes differ from the recording's"
        diff "$work/expected" "$work/two-passes" | head -n 5
        status=1
    fi
done
[ "$status" = 0 ] && echo "the saved replay plays as recorded, twice over"
exit "$status"
