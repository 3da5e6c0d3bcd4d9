#!/bin/sh
# The scripted story run (demo/scripts/story-save.txt) leaves the files it
# should: the options with the raised volume; slot 1 holding the game as
# the map menu saved it after the first stage was cleared; the stage's
# story ranking with the registered name, read back with the data tool.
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
# Saved from the map menu after the clear: on the stage point, the point's
# clear flag set, its best score kept, the clear's totals, the name
# registered, slot 1 with auto-save on.
expect user_data/story/Story01.dat MapX 6
expect user_data/story/Story01.dat MapY 7
expect user_data/story/Story01.dat SaveSlot 0
expect user_data/story/Story01.dat AutoSave 1
expect user_data/story/Story01.dat LivesAtEntry 5
expect user_data/story/Story01.dat SpareLives 4
expect user_data/story/Story01.dat LeftUnfinished 0
expect user_data/story/Story01.dat WorldNumber 5
expect user_data/story/Story01.dat TimeTotal 297
expect user_data/story/Story01.dat ClearTimeTotal 373
expect user_data/story/Story01.dat StageBase '"data\\\\stg4\\\\s00."'
expect user_data/story/Story01.dat PlayerName '"QMT"'
dump() { "$quillkit" dump "$work/game/$1"; }
# The flag of the cleared point (5) is the sixth entry of the flags.
[ "$(dump user_data/story/Story01.dat | sed -n '/"Flags": \[/,/\]/p' | sed -n 7p | tr -d ' ,')" = 1 ] ||
    { echo "the cleared point's flag 5 is not set"; status=1; }
[ "$(dump user_data/story/Story01.dat | grep -c '"RecordKey": "data\\\\stg4\\\\s00."')" = 2 ] ||
    { echo "no best-score record of the stage"; status=1; }
# The story ranks the score and the clear time: the name heads both.
[ "$(dump user_data/story/s00.rkg | grep -c '"Name": "QMT"')" = 2 ] || { echo "the name is not in two rankings"; status=1; }
dump user_data/story/s00.rkg | grep -B1 '"Name": "QMT"' | grep -q '"Value": 373' ||
    { echo "the clear time 373 is not ranked"; status=1; }
[ "$(ls "$work/game/user_data/story" | tr '\n' ' ')" = "Story01.dat s00.rkg " ] || { echo "files other than slot 1 and the ranking were written"; status=1; }
[ "$status" = 0 ] && echo "the story run left its files as expected"
exit "$status"
