#!/usr/bin/env bash
# Every row of the title's settings screen, changed by the mouse as a player would, takes effect at once
# and is still so when the game starts again: the screen writes them as it closes. Closed by Escape.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A press on each point given, with a moment between: a tab, then its rows.
clicks() {
  for point in "$@"; do printf 'mouse move %s\nmouse click left\nwait 2\n' "$point"; done
}
{
  cat <<'DRIVE'
until 900 room == "rmMainMenu"
wait 60
mouse move 1215 118
wait 10
mouse click left
wait 40
expect count(objMobileSettingMenuContrl) == 1
expect OptionsGet(8) == "yes" && OptionsGet(18) && OptionsGet(11) == 75 && OptionsGet(4) == 0.25
expect OptionsGet(3) == 0.5 && OptionsGet(17) && OptionsGet(16) && OptionsGet(12) && OptionsGet(15)
expect OptionsGet(14) && OptionsGet(13) && OptionsGet(10) == "yes" && !OptionsGet(24)
# Game: item notices and weather off, the zoom knob dragged to the left end.
DRIVE
  clicks "977 130" "977 198"
  cat <<'DRIVE'
mouse move 931 301
mouse down left
wait 1
mouse move 300 301
wait 2
mouse up left
wait 2
expect OptionsGet(8) == "no" && !OptionsGet(18) && OptionsGet(11) == 0
# Sound: music to the right end, sound to three quarters.
DRIVE
  clicks "193 141"
  cat <<'DRIVE'
mouse move 577 165
mouse down left
wait 1
mouse move 1200 165
wait 2
mouse up left
wait 2
mouse move 754 281
mouse down left
wait 1
mouse move 931 281
wait 2
mouse up left
wait 2
expect OptionsGet(4) == 1 && OptionsGet(3) > 0.7 && OptionsGet(3) < 0.8
# Display: camera pan and bouncy motion off.
DRIVE
  clicks "193 195" "977 130" "977 198"
  echo 'expect !OptionsGet(17) && !OptionsGet(16)'
  echo '# Screen: flashes, floating, XP pop-ups, shake and area circles off.'
  clicks "193 248" "977 130" "977 198" "977 266" "977 334" "977 402"
  echo 'expect !OptionsGet(12) && !OptionsGet(15) && !OptionsGet(14) && !OptionsGet(13) && OptionsGet(10) == "no"'
  echo '# Controls: the fixed stick on.'
  clicks "193 301" "977 130"
  cat <<'DRIVE'
expect OptionsGet(24)
key tap Escape
wait 30
expect count(objMobileSettingMenuContrl) == 0
DRIVE
} >"$work/change.drive"
cat >"$work/check.drive" <<'DRIVE'
until 900 room == "rmMainMenu"
expect OptionsGet(8) == "no" && !OptionsGet(18) && OptionsGet(11) == 0 && OptionsGet(4) == 1
expect OptionsGet(3) > 0.7 && OptionsGet(3) < 0.8 && !OptionsGet(17) && !OptionsGet(16) && !OptionsGet(12)
expect !OptionsGet(15) && !OptionsGet(14) && !OptionsGet(13) && OptionsGet(10) == "no" && OptionsGet(24)
DRIVE
"$drive" --data-dir "$work/data" "$work/change.drive"
"$drive" --data-dir "$work/data" "$work/check.drive"
echo "the title's settings survived the restart"
