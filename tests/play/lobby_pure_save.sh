#!/usr/bin/env bash
# Hosting a save that never ran with mods while a mod is active asks first, by mouse: Cancel leaves the
# lobby's list open and starts nothing; asked again, OK hosts the save, which counts as modded from then.
set -euo pipefail
drive=$1
shots=${2:-}
source "$(dirname "$0")/mod_work.sh" hollow
printf 'new-game\nexpect SaveGame()\n' >"$work/save.drive"
{
  echo 'until 900 room == "rmMainMenu"'
  echo 'wait 60'
  echo 'expect ModsActive() == 1'
  # Co-op, Host, then the host's screen's OK: the lobby's list.
  for at in '224 445' '224 198' '790 650'; do
    echo "mouse move $at"
    echo 'wait 10'
    echo 'mouse click left'
    echo 'wait 40'
  done
  echo 'expect count(uiMutiSaveSelect) == 1'
  echo 'mouse over ui play'
  echo 'wait 5'
  echo 'mouse click left'
  echo 'wait 30'
  shot pure_save_ask.png
  echo 'expect count(objCommonDialog) == 1 && room == "rmMainMenu" && objNetManager.zoZavType == 0'
  echo 'mouse move 496 485'
  echo 'wait 5'
  echo 'mouse click left'
  echo 'wait 40'
  echo 'expect count(objCommonDialog) == 0 && count(uiMutiSaveSelect) == 1 && objNetManager.zoZavType == 0'
  echo 'mouse over ui play'
  echo 'wait 5'
  echo 'mouse click left'
  echo 'wait 30'
  echo 'expect count(objCommonDialog) == 1'
  echo 'mouse move 784 485'
  echo 'wait 5'
  echo 'mouse click left'
  echo 'until 900 room == "rmGame" && count(objPlayer) == 1'
  echo 'until 600 objNetManager.zoZavType == 1'
  echo 'expect !game.isPure'
} >"$work/host.drive"
"$drive" --data-dir "$work/data" "$work/save.drive"
echo '{"loadOrder": ["mods/hollow"]}' >"$work/data/mods/settings.json"
"$drive" --render --data-dir "$work/data" "$work/host.drive"
echo "the pure save asked before it was hosted with a mod active; Cancel kept the list, OK hosted it"
