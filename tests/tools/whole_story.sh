#!/bin/sh
# The scripted whole story (demo/scripts/whole-story.txt) plays from the
# title to the ending and back: every stage it clears registered its
# ranking under the answers' name (the last fort's ranking exists only
# once its guardian fell, which needs every stage before it cleared); the
# slot saved itself on the way back from the side trip with the clear
# flags of the stages before it; the run's last picture is the title.
#   whole_story.sh PLAYER QUILLKIT GAME_DIR
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
player="$1"
quillkit="$2"
game="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fresh() {
    rm -rf "$work/game"
    cp -r "$game" "$work/game"
    rm -rf "$work/game/user_data"
    printf 'Direct3D=1\nWindowMode=1\nExit\n' > "$work/game/System.ini"
}
fresh
"$here/scripts/run-demo-script.sh" "$player" "$work/game" "$here/demo/scripts/whole-story.txt" \
    --screenshot "$work/end.png" > /dev/null 2> "$work/stderr.txt" ||
    { echo "the run failed"; cat "$work/stderr.txt"; exit 1; }
mv "$work/game/user_data" "$work/user_data"

status=0
for stage in s00 s01 s02 s04 s03; do
    file="$work/user_data/story/$stage.rkg"
    if [ ! -f "$file" ]; then
        echo "no ranking of $stage: the story did not clear it"; status=1
    elif ! "$quillkit" dump "$file" | grep -q '"Name": "QMT"'; then
        echo "$stage.rkg does not hold the registered name"; status=1
    fi
done
# The slot as saved after the side trip: the flags of the first steps (5),
# the meadow (1), the windy hill (2) and the hidden valley (4) are set.
flags=$("$quillkit" dump "$work/user_data/story/Story01.dat" | sed -n '/"Flags": \[/,/\]/p' | tr -d ' ,')
for flag in 5 1 2 4; do
    [ "$(echo "$flags" | sed -n "$((flag + 2))p")" = 1 ] || { echo "the slot's clear flag $flag is not set"; status=1; }
done
# The title as a fresh start shows it.
fresh
printf '# args: --frames 200\n' > "$work/title.txt"
"$here/scripts/run-demo-script.sh" "$player" "$work/game" "$work/title.txt" --screenshot "$work/title.png" \
    > /dev/null 2>&1 || { echo "the title run failed"; exit 1; }
cmp -s "$work/end.png" "$work/title.png" || { echo "the run did not end on the title"; status=1; }
[ "$status" = 0 ] && echo "the whole story was played to its ending"
exit "$status"
