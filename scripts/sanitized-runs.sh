#!/bin/sh
# The runs of the sanitized build, two at a time since the fuzzer keeps to
# one core: the damaged-file fuzzer for a bounded time, seeded with the demo
# game's files, and beside it the demo's scripted runs and a replay recorded
# and played back.
#   scripts/sanitized-runs.sh BUILD_DIR GAME_DIR
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build="$1"
game="$2"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$build/tests/data/data_fuzz" --seconds 60 $(find "$game/data" "$game/wave" "$game/bgm" -type f) > "$log" 2>&1 &
fuzzer=$!
status=0
"$here/scripts/check-demo-scripts.sh" "$build/src/app/quillmont" "$game" || status=1
sh "$here/tests/tools/replay_roundtrip.sh" "$build/src/app/quillmont" "$game" || status=1
wait "$fuzzer" || status=1
cat "$log"
exit "$status"
