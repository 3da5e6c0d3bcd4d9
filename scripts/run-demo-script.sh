#!/bin/sh
# Plays a scripted run of the demo game headless: demo/scripts/NAME.txt is
# an input script whose first line is "# args: " and the rest of the
# player's command line; NAME.answers beside it, when there is one, holds
# the answers to its boxes.
#   scripts/run-demo-script.sh PLAYER GAME_DIR demo/scripts/NAME.txt [OPTION ...]
set -eu
player="$1"
game="$2"
script="$3"
shift 3
args=$(head -n 1 "$script" | sed -n 's/^# args: //p')
answers="${script%.txt}.answers"
set -f
# shellcheck disable=SC2086
if [ -f "$answers" ]; then
    exec "$player" --headless --no-instance-lock --project "$game" --input "$script" --answers "$answers" "$@" $args
fi
# shellcheck disable=SC2086
exec "$player" --headless --no-instance-lock --project "$game" --input "$script" "$@" $args
