#!/usr/bin/env bash
# An installation runs from its own prefix: the programs find the assets in share/tillwick/assets and
# nothing of the build folder is needed.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
[[ ! -e $work/prefix/share/tillwick/assets/parts ]]
cat >"$work/game.drive" <<'SCRIPT'
new-game
expect room == "rmGame" && LandsOwned() == 1
SCRIPT
# Run from elsewhere, so that nothing is found by the working folder.
cd "$work"
"$work/prefix/bin/tillwick-drive" "$work/game.drive"
"$work/prefix/bin/tillwick" --help >/dev/null
