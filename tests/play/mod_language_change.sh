#!/usr/bin/env bash
# A language changed in the settings during a game with a mod on: the content is built again in the new
# language and the mod runs again with it, so the mod's gift boxes stay in the bag and still open, its
# banner keeps its count, and the game saved afterwards still holds them.
set -euo pipefail
drive=$1
shots=${2:-}
source "$(dirname "$0")/mod_work.sh" tidings
command() {
  echo 'key tap T'
  echo 'wait 2'
  echo "type $1"
  echo 'wait 2'
  echo 'key tap Enter'
  echo 'wait 5'
}
{
  echo 'until 900 room == "rmMainMenu"'
  echo 'wait 60'
  open_mods_screen
  echo 'mouse over ui toggle'
  echo 'wait 4'
  echo 'mouse click left'
  echo 'wait 10'
  compile_mods
  echo 'key tap Escape'
  echo 'wait 40'
  echo 'new-game'
  echo 'wait 30'
  command '/gift 2'
  command '/box'
  command '/box'
  echo 'expect ItemCount(Item.Wood) == 2 && ItemName(Item.Stone) == "stone"'
  # The settings page from the player menu; the language is set while it is open and applied as it closes.
  echo 'key tap Escape'
  echo 'wait 30'
  echo 'key tap Q'
  echo 'wait 5'
  echo 'key tap Q'
  echo 'wait 30'
  echo 'expect count(objConfigMenu) == 1'
  echo 'do OptionsSet(0, "chinese")'
  echo 'key tap Escape'
  echo 'until 60 count(objConfigMenu) == 0 && count(objPlayerMenu) == 0'
  echo 'expect ItemName(Item.Stone) == "石头" && ModsActive() == 1 && room == "rmGame"'
  echo 'until 60 objPlayer.canMove'
  shot mod_language_game.png
  command '/open'
  echo 'expect ItemCount(Item.Wood) == 5'
  echo 'expect SaveGame()'
} >"$work/first.drive"
{
  echo 'continue 0'
  echo 'wait 30'
  echo 'expect ModsActive() == 1'
  command '/open'
  echo 'expect ItemCount(Item.Wood) == 8'
  shot mod_language_continued.png
} >"$work/second.drive"
"$drive" --render --language english --data-dir "$work/data" "$work/first.drive"
[ "$(grep -c 'Tidings is ready' "$work/data/mods/log.txt")" -ge 2 ]
"$drive" --render --data-dir "$work/data" "$work/second.drive"
echo "the mod ran again in the new language, its gift boxes stayed in the bag and opened, before and after a save"
