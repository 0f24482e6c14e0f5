#!/usr/bin/env bash
# A mod's zone as a player meets it: the example mod "hollow" adds two spawn kinds of its own (void roses
# by its own rule, and wisps, a mod enemy) and a zone of one open field that lists them. Its console
# command takes the player there: the field is laid out once, the mod's kinds grow on it, and a save
# there keeps it; the island is as it was on the way back, the hollow as it was on the way in again, and
# a continued game starts in the zone it was saved in.
set -euo pipefail
drive=$1
shots=${2:-}
source "$(dirname "$0")/mod_work.sh" hollow
echo '{"loadOrder": ["mods/hollow"]}' >"$work/data/mods/settings.json"
command() {
  echo 'key tap T'
  echo 'wait 2'
  echo "type $1"
  echo 'wait 2'
  echo 'key tap Enter'
}
{
  echo 'until 900 room == "rmMainMenu"'
  echo 'wait 30'
  echo 'expect ModsActive() == 1'
  echo 'new-game'
  echo 'wait 30'
  echo 'expect game.zoneIndex == 0 && game.zoneCurrent == "main"'
  echo 'expect count(objVoidRose) == 0'
  command /hollow
  echo 'until 600 game.zoneIndex == 3 && room == "rmGame" && count(objPlayer) == 1'
  echo 'wait 30'
  echo 'expect game.zoneCurrent == "mossy hollow"'
  echo 'expect count(objTransition) == 0'
  # The mod's kinds grow by its rules: roses up to a dozen, wisps up to four; it takes a few waves of growth.
  echo 'until 12000 count(objVoidRose) >= 2 && count(objModEnemy) >= 1'
  echo 'do objPlayer.x = objVoidRose.x + 24; objPlayer.y = objVoidRose.y'
  echo 'wait 30'
  shot zone_hollow.png
  echo 'expect SaveGame()'
  command /home
  echo 'until 600 game.zoneIndex == 0 && room == "rmGame" && count(objPlayer) == 1'
  echo 'wait 30'
  echo 'expect game.zoneCurrent == "main" && count(objVoidRose) == 0 && count(objTree) > 0'
  command /hollow
  echo 'until 600 game.zoneIndex == 3 && room == "rmGame" && count(objPlayer) == 1'
  echo 'wait 30'
  echo 'expect count(objVoidRose) >= 2'
  echo 'expect SaveGame()'
} >"$work/first.drive"
{
  echo 'continue 0'
  echo 'wait 30'
  echo 'expect ModsActive() == 1'
  echo 'expect game.zoneIndex == 3 && game.zoneCurrent == "mossy hollow"'
  echo 'expect count(objVoidRose) >= 2'
  shot zone_continued.png
} >"$work/second.drive"
"$drive" --render --data-dir "$work/data" "$work/first.drive"
# The field was laid out on the first visit only; the second came back from its file.
test "$(grep -c 'The mossy hollow was laid out' "$work/data/mods/log.txt")" -eq 1
"$drive" --render --data-dir "$work/data" "$work/second.drive"
echo "the mod's zone was laid out once, grew the mod's kinds, was kept by its save and came back with the continued game"
