#!/usr/bin/env bash
# A binding made on the key bindings screen is still there when the game starts again.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/bind.drive" <<'DRIVE'
new-game
do create(objConfigMenu, 0, 0)
wait 20
mouse move 785 540
mouse click left
wait 30
mouse move 640 449
mouse click left
wait 3
key down F
type f
wait 1
key up F
wait 3
expect KeyBinding(18, 0) == 70
DRIVE
cat >"$work/check.drive" <<'DRIVE'
new-game
expect KeyBinding(18, 0) == 70
expect PromptGlyph(18) == KeyGlyph(70)
# The chest's prompt shows F, and F opens it.
do GainItem(Item.Key, 1)
do create(objTreasureChest, objPlayer.x + 48, objPlayer.y + 8)
until 120 objTreasureChest.grounded
wait 30
walk objTreasureChest
mouse over objTreasureChest
until 60 objTreasureChest.usePrompt[9] == 1
key tap F
wait 5
expect game.treasureChestsOpened == 1
DRIVE
"$drive" --data-dir "$work/data" "$work/bind.drive"
"$drive" --data-dir "$work/data" "$work/check.drive"
echo "the binding survived the restart"
