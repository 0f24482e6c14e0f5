#!/usr/bin/env bash
# A reward is kept as soon as its pop-up shows it: a game left while a new pickaxe's pop-up is still up
# continues with that pickaxe worn.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/shown.drive" <<'SCRIPT'
new-game
do GainItem(Item.SlimePickaxe, 1)
until 600 count(objItemGet) == 1 && objItemGet.hit
expect objPlayer.gearCurrent[0] == Item.SlimePickaxe
SCRIPT
cat >"$work/continue.drive" <<'SCRIPT'
continue 0
expect objPlayer.gearCurrent[0] == Item.SlimePickaxe
SCRIPT
"$drive" --data-dir "$work/data" "$work/shown.drive"
"$drive" --data-dir "$work/data" "$work/continue.drive"
