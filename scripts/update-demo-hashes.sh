#!/bin/sh
# Records the state hashes of every scripted demo run that keeps them
# (demo/scripts/NAME.hashes), after a deliberate change of the demo or the
# engine. Run from the checkout with the player built in build/.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
for hashes in "$here"/demo/scripts/*.hashes; do
    "$here/scripts/run-demo-script.sh" "$here/build/src/app/quillmont" "$here/build/demo-game" \
        "${hashes%.hashes}.txt" --state-hash > "$hashes"
    echo "recorded $hashes"
done
