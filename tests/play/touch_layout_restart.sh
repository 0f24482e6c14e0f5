#!/usr/bin/env bash
# A touch layout saved in the editor is still there when the phone starts the game again: the stick
# dragged to the middle of the screen and made smaller, the settings closed, the game started anew.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/edit.drive" <<'DRIVE'
new-game
do create(objMobileSettingMenuContrl, 0, 0)
wait 30
touch 0 down 193 301
wait 1
touch 0 up 193 301
wait 10
touch 0 down 977 198
wait 1
touch 0 up 977 198
wait 15
touch 0 down 222 578
wait 12
touch 0 move 700 500
wait 2
touch 0 up 700 500
wait 2
touch 0 down 584 117
wait 1
touch 0 move 100 117
wait 2
touch 0 up 100 117
wait 2
touch 0 down 789 35
wait 1
touch 0 up 789 35
wait 15
expect count(objCustomEditControl) == 0 && OptionsGet(26) == 640 && OptionsGet(28) == 0.5
touch 0 down 193 622
wait 1
touch 0 up 193 622
wait 12
expect count(objMobileSettingMenuContrl) == 0
DRIVE
cat >"$work/check.drive" <<'DRIVE'
new-game
expect OptionsGet(25) == 1 && OptionsGet(26) == 640 && OptionsGet(27) == 500 && OptionsGet(28) == 0.5
DRIVE
"$drive" --platform android --data-dir "$work/data" "$work/edit.drive"
"$drive" --platform android --data-dir "$work/data" "$work/check.drive"
echo "the touch layout survived the restart"
