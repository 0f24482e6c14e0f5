#!/usr/bin/env bash
# The example mod as a player meets it: its folder copied into "mods", switched on in the mods screen,
# compiled; in a new game its console command gives wood, its banner counts the gifts and its beacon
# stands beside the player; its courier asks for two gift boxes, which its bench from the build menu
# wraps, and pays for them; its thief drops a box when beaten. After a save and a new launch the count,
# the beacon, the bench and the courier's place in her errand come back.
set -euo pipefail
drive=$1
shots=${2:-}
source "$(dirname "$0")/mod_work.sh" tidings
{
  echo 'until 900 room == "rmMainMenu"'
  echo 'wait 60'
  echo 'expect count(uiModding) == 0'
  open_mods_screen
  shot mods_off.png
  echo 'mouse over ui toggle'
  echo 'wait 4'
  echo 'mouse click left'
  echo 'wait 10'
  compile_mods
  shot mods_on.png
  echo 'key tap Escape'
  echo 'wait 40'
  echo 'new-game'
  echo 'wait 30'
  echo 'expect count(objModEmpty) == 1'
  echo 'expect ItemCount(Item.Wood) == 0'
  # Wren the courier waits by the player with her errand: two lines, read through with Interact.
  echo 'walk objModNPC'
  echo 'mouse over objModNPC'
  echo 'wait 10'
  echo 'expect objModNPC.usable && objModNPC.state == "Give"'
  shot mods_courier.png
  echo 'key tap E'
  echo 'wait 90'
  echo 'key tap E'
  echo 'wait 150'
  echo 'key tap E'
  echo 'until 300 count(objText) == 0'
  echo 'expect objModNPC.state == "Waiting" && !objModNPC.usable'
  echo 'key tap T'
  echo 'wait 2'
  echo 'type /gift 5'
  echo 'wait 2'
  echo 'key tap Enter'
  echo 'wait 5'
  shot mods_game.png
  echo 'expect ItemCount(Item.Wood) == 5'
  # A gift box from the mod's own item, opened through the game's item use: three more logs.
  for command in '/box' '/open'; do
    echo 'key tap T'
    echo 'wait 2'
    echo "type $command"
    echo 'wait 2'
    echo 'key tap Enter'
    echo 'wait 5'
  done
  echo 'expect ItemCount(Item.Wood) == 8'
  # The beacon's name, asked in a prompt over the game.
  echo 'key tap T'
  echo 'wait 2'
  echo 'type /name'
  echo 'wait 2'
  echo 'key tap Enter'
  echo 'wait 10'
  shot mods_prompt.png
  echo 'key tap Enter'
  echo 'wait 10'
  shot mods_named.png
  # The gift bench from the build menu's farming list, paid with four logs; it wraps two gift boxes.
  echo 'do GainItem(Item.Fiber, 2)'
  echo 'mouse move 1057 40'
  echo 'wait 4'
  echo 'mouse click left'
  echo 'wait 30'
  echo 'expect count(uiBuild) == 1'
  echo 'mouse over ui farmingButton'
  echo 'wait 2'
  echo 'mouse click left'
  echo 'wait 20'
  echo 'mouse move 1140 500'
  echo 'wheel -20'
  echo 'wait 30'
  echo 'mouse over ui gift benchItemButton'
  echo 'wait 2'
  echo 'mouse click left'
  echo 'wait 5'
  echo 'place'
  echo 'wait 20'
  echo 'expect count(objModStructure) == 1 && ItemCount(Item.Wood) == 4'
  echo 'mouse move 100 360'
  echo 'wait 2'
  echo 'mouse click left'
  echo 'wait 40'
  echo 'walk objModStructure'
  echo 'mouse over objModStructure'
  echo 'wait 2'
  echo 'key tap E'
  echo 'wait 20'
  echo 'expect count(uiCrafting) == 1'
  echo 'mouse over ui gift boxItemButton'
  echo 'wait 2'
  echo 'mouse click left'
  echo 'wait 20'
  echo 'mouse over ui craftMaxButton'
  echo 'wait 2'
  echo 'mouse click left'
  echo 'wait 2'
  echo 'expect uiCrafting.quantitySelected == 2'
  shot mods_bench.png
  echo 'mouse over ui craftButton'
  echo 'wait 2'
  echo 'mouse click left'
  echo 'wait 30'
  echo 'expect count(uiCrafting) == 0 && ItemCount(Item.Wood) == 0'
  echo 'mouse move 100 650'
  echo 'until 1200 count(parResource) > 0'
  echo 'collect 600 ItemCount(ItemFind("gift box")) == 2'
  # The courier takes both and pays ten logs.
  echo 'walk objModNPC'
  echo 'mouse over objModNPC'
  echo 'wait 10'
  echo 'expect objModNPC.usable'
  echo 'key tap E'
  echo 'wait 30'
  shot mods_delivered.png
  echo 'until 900 count(objText) == 0 && ItemCount(Item.Wood) == 10'
  echo 'expect ItemCount(ItemFind("gift box")) == 0 && objModNPC.state == "Thanks"'
  # A gift thief, let loose by /thief, drops a gift box when beaten.
  echo 'key tap T'
  echo 'wait 2'
  echo 'type /thief'
  echo 'wait 2'
  echo 'key tap Enter'
  echo 'wait 10'
  echo 'expect count(objModEnemy) == 1'
  shot mods_thief.png
  echo 'do GainItem(Item.SlimeSword, 1)'
  echo 'until 600 count(objItemGet) == 1 && objItemGet.hit'
  echo 'wait 90'
  echo 'key tap E'
  echo 'until 120 count(objItemGet) == 0'
  echo 'key tap 2'
  echo 'wait 5'
  echo 'fight objModEnemy 3000 count(objModEnemy) == 0'
  echo 'collect 600 ItemCount(ItemFind("gift box")) == 1'
  echo 'expect SaveGame()'
} >"$work/first.drive"
{
  echo 'continue 0'
  echo 'wait 30'
  echo 'expect ModsActive() == 1'
  echo 'expect count(objModEmpty) == 1'
  echo 'expect ItemCount(Item.Wood) == 10 && ItemCount(ItemFind("gift box")) == 1'
  echo 'expect count(objModStructure) == 1 && objModNPC.state == "Thanks"'
  shot mods_continued.png
} >"$work/second.drive"
"$drive" --render --data-dir "$work/data" "$work/first.drive"
grep -q '"mods/tidings"' "$work/data/mods/settings.json"
grep -q 'Tidings is ready' "$work/data/mods/log.txt"
grep -q 'A gift box was opened' "$work/data/mods/log.txt"
grep -q 'The player talks to the courier' "$work/data/mods/log.txt"
grep -q 'The courier has her gift boxes' "$work/data/mods/log.txt"
grep -q 'A gift thief was beaten' "$work/data/mods/log.txt"
"$drive" --render --data-dir "$work/data" "$work/second.drive"
# Without the mod the save asks first; OK loads it, with the wood but without the mod's beacon, courier
# and bench.
echo '{"loadOrder": []}' >"$work/data/mods/settings.json"
{
  echo 'until 900 room == "rmMainMenu"'
  echo 'wait 60'
  echo 'expect ModsActive() == 0'
  echo 'mouse move 224 270'
  echo 'wait 10'
  echo 'mouse click left'
  echo 'wait 30'
  echo 'mouse over ui play'
  echo 'wait 4'
  echo 'mouse click left'
  echo 'wait 30'
  echo 'expect count(objCommonDialog) == 1 && room == "rmMainMenu"'
  shot mods_missing.png
  echo 'mouse move 784 485'
  echo 'wait 4'
  echo 'mouse click left'
  echo 'until 600 room == "rmGame" && count(objPlayer) == 1'
  echo 'wait 30'
  echo 'expect count(objModEmpty) == 0 && count(objModNPC) == 0 && count(objModStructure) == 0'
  echo 'expect ItemCount(Item.Wood) == 10'
} >"$work/third.drive"
"$drive" --render --data-dir "$work/data" "$work/third.drive"
# A mistake in the mod's text leaves no mod on, the title reachable, and the file and line in the log.
echo '{"loadOrder": ["mods/tidings"]}' >"$work/data/mods/settings.json"
printf 'function Broken() {\n  var x = ;\n}\n' >"$work/data/mods/tidings/broken.vexl"
printf 'until 900 room == "rmMainMenu"\nwait 10\nexpect ModsActive() == 0\n' >"$work/fourth.drive"
"$drive" --data-dir "$work/data" "$work/fourth.drive"
grep -q "Mod failed to init! tidings/broken.vexl:2" "$work/data/mods/log.txt"
echo "the example mod was switched on, gave its gifts, came back with the saved game, was asked about when gone, and a broken copy left the title reachable"
