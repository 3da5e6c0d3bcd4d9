#!/bin/sh
# The scripted story run (demo/scripts/story-save.txt) leaves the files it
# should: the options with the raised volume, and slot 1 holding the game
# as the map menu saved it, read back with the data tool.
#   story_save.sh PLAYER QUILLKIT GAME_DIR
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
player="$1"
quillkit="$2"
game="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game" "$work/game"
rm -rf "$work/game/user_data"
printf 'Direct3D=1\nWindowMode=1\nExit\n' > "$work/game/System.ini"
"$here/scripts/run-demo-script.sh" "$player" "$work/game" "$here/demo/scripts/story-save.txt" > /dev/null 2> "$work/stderr.txt" ||
    { echo "the run failed"; cat "$work/stderr.txt"; exit 1; }

status=0
# expect FILE FIELD VALUE: the dumped file has "FIELD": VALUE.
expect() {
    if ! "$quillkit" dump "$work/game/$1" | grep -q "^    \"$2\": $3,\?\$"; then
        echo "$1: expected \"$2\": $3, found: $("$quillkit" dump "$work/game/$1" | grep "\"$2\":" || echo nothing)"
        status=1
    fi
}
expect user_data/Option.dat SeVolume 8
expect user_data/Option.dat MusicOn 1
expect user_data/Option.dat FixedName '"aaa"'
# Saved from the map menu before the hero set out: on the start cell, the
# new game's lives, slot 1 with auto-save on.
expect user_data/story/Story01.dat MapX 4
expect user_data/story/Story01.dat MapY 7
expect user_data/story/Story01.dat SaveSlot 0
expect user_data/story/Story01.dat AutoSave 1
expect user_data/story/Story01.dat LivesAtEntry 5
expect user_data/story/Story01.dat SpareLives 4
expect user_data/story/Story01.dat StageBase '""'
[ "$(ls "$work/game/user_data/story")" = "Story01.dat" ] || { echo "slots other than 1 were written"; status=1; }
[ "$status" = 0 ] && echo "the story run left its files as expected"
exit "$status"
