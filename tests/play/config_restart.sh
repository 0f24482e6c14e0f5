#!/usr/bin/env bash
# Every row of the settings page that the page keeps, stepped by its arrows with the mouse, takes effect
# at once and is still so when the game starts again: the page writes them when its close button shuts
# it. (The input row is chosen anew at each pass through the title.)
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/change.drive" <<'DRIVE'
new-game
do create(objConfigMenu, 0, 0)
wait 20
expect OptionsGet(3) == 0.5 && OptionsGet(8) == "yes" && OptionsGet(9) == "xbox" && OptionsGet(10) == "yes"
expect OptionsGet(11) == 75 && OptionsGet(12) && OptionsGet(16) && OptionsGet(18)
expect OptionsGet(4) == 0.25 && OptionsGet(13) && OptionsGet(14) && OptionsGet(15) && OptionsGet(17)
# Right arrows of sound, item notices, button icons and area circles; the left one of zoom; screen
# flash, bouncy motion and weather flipped by their right arrows.
mouse move 545 190
mouse click left
wait 2
mouse move 545 340
mouse click left
wait 2
mouse move 545 390
mouse click left
wait 2
mouse move 545 440
mouse click left
wait 2
mouse move 365 490
mouse click left
wait 2
mouse move 545 540
mouse click left
wait 2
mouse move 1095 190
mouse click left
wait 2
mouse move 1095 290
mouse click left
wait 2
# Music up a step; screen shake, XP pop-ups, floating and camera pan flipped.
mouse move 545 240
mouse click left
wait 2
mouse move 545 590
mouse click left
wait 2
mouse move 545 640
mouse click left
wait 2
mouse move 1095 140
mouse click left
wait 2
mouse move 1095 240
mouse click left
wait 2
expect OptionsGet(3) > 0.55 && OptionsGet(3) < 0.65 && OptionsGet(8) == "new only"
expect OptionsGet(9) == "switch" && OptionsGet(10) == "build only" && OptionsGet(11) == 50
expect !OptionsGet(12) && !OptionsGet(16) && !OptionsGet(18)
expect OptionsGet(4) > 0.3 && OptionsGet(4) < 0.4 && !OptionsGet(13) && !OptionsGet(14) && !OptionsGet(15)
expect !OptionsGet(17)
mouse move 34 60
mouse click left
wait 30
expect count(objConfigMenu) == 0
DRIVE
cat >"$work/check.drive" <<'DRIVE'
new-game
expect OptionsGet(3) > 0.55 && OptionsGet(3) < 0.65 && OptionsGet(8) == "new only"
expect OptionsGet(9) == "switch" && OptionsGet(10) == "build only" && OptionsGet(11) == 50
expect !OptionsGet(12) && !OptionsGet(16) && !OptionsGet(18)
expect OptionsGet(4) > 0.3 && OptionsGet(4) < 0.4 && !OptionsGet(13) && !OptionsGet(14) && !OptionsGet(15)
expect !OptionsGet(17)
DRIVE
"$drive" --data-dir "$work/data" "$work/change.drive"
"$drive" --data-dir "$work/data" "$work/check.drive"
echo "the settings survived the restart"
