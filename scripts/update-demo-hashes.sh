#!/bin/sh
# Records the state hashes of every scripted demo run that keeps them
# (demo/scripts/NAME.hashes), after a deliberate change of the demo or the
# engine. Run from the checkout with the player built in build/. Each run
# plays a fresh copy of the game with the settings check-demo-scripts.sh
# uses, so runs that write user files start from none.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for hashes in "$here"/demo/scripts/*.hashes; do
    rm -rf "$work/game"
    cp -r "$here/build/demo-game" "$work/game"
    rm -rf "$work/game/user_data"
    printf 'Direct3D=1\nWindowMode=1\nExit\n' > "$work/game/System.ini"
    "$here/scripts/run-demo-script.sh" "$here/build/src/app/quillmont" "$work/game" \
        "${hashes%.hashes}.txt" --state-hash > "$hashes"
    echo "recorded $hashes"
done
