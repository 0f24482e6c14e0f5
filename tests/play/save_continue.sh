#!/usr/bin/env bash
# A game saved in one run is continued in the next, as a player quits and comes back: the bag, the
# coins, the worn gear, a learned skill, a power plant's lift of a furnace, what a vault keeps, the
# floors laid, a crop in its soil, an NPC's place in its quest, the place of the player, the things of the island, the time of day and the weather's
# clocks come back as they were. Both runs print the same account of the world, and the two accounts must match.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/state.drive" <<'SCRIPT'
# What a continued game must give back, printed the same way by the saving and the continuing run.
print "bag: " + Bag() + "; coins " + objPlayer.coins
print "gear: " + objPlayer.gearCurrent[0] + "; skill 0: " + HasSkill(0) + "; furnace at " + objFurnace.efficiency
print "vault: " + StoreSlot(objVault, 0, 0) + " x" + StoreSlot(objVault, 0, 1)
print "floors: " + FloorCount() + "; wheat " + count(objWheat) + " at frame " + floor(objWheat.imageIndex)
print "goblin: " + objGoblin.quest + " / " + objGoblin.state
print "clock: " + TimeControl.lightState + " at " + round(TimeControl.timer / 100) + "; rain " + round(WeatherControl.rainTimer / 100)
print "things: " + countAll(parObject) + " objects, " + countAll(parEntity) + " creatures"
print "player: " + round(objPlayer.x) + "," + round(objPlayer.y)
SCRIPT
cat >"$work/save.drive" <<'SCRIPT'
new-game
do GainItem(Item.StoneFloor, 2)
do GainItem(Item.SeedWheat, 1)
do GainItem(Item.BasicShovel, 1)
do GainItem(Item.Stone, 25)
do GainItem(Item.Wood, 7)
do objPlayer.coins = 30
do UnlockStructure(20)
do GainItem(Item.Steel, 3)
do GainItem(Item.Brick, 10)
# The new tools' pop-ups hold the player until each is put away.
until 600 count(objItemGet) == 1 && objItemGet.hit
wait 70
key tap E
until 200 count(objItemGet) == 1 && objItemGet.hit && !objItemGet.kill
wait 70
key tap E
until 120 count(objItemGet) == 0
wait 30
# A vault from the build menu, and a stack of stone put into it.
do create(uiBuild, 0, 0)
wait 5
mouse move 1140 280
wait 2
mouse click left
wait 20
mouse move 1140 360
wait 3
mouse click left
wait 5
expect count(objNewBuilding) == 1
mouse move 420 300
wait 20
mouse click left
wait 3
expect count(objVault) == 1
wait 20
mouse move 100 360
wait 2
mouse click left
wait 40
expect count(uiBuild) == 0
# Two floors just below the player, laid from the toolbar.
key tap 3
wait 5
expect objPlayer.toolbar[objPlayer.toolSelected] == Item.StoneFloor
mouse move 576 456
wait 5
mouse click left
wait 20
mouse move 640 456
wait 5
mouse click left
wait 20
expect ItemCount(Item.StoneFloor) == 0
# The shovel tills a cell right of the player, and the seed goes into it.
key tap 2
wait 5
mouse move 752 397
wait 5
mouse down left
wait 2
mouse up left
wait 40
key tap 3
wait 5
mouse down left
wait 2
mouse up left
wait 5
mouse click left
wait 20
expect count(objWheat) == 1 && ItemCount(Item.SeedWheat) == 0
walk objVault
mouse over objVault
wait 2
key tap E
wait 20
expect count(objStorageInventory) == 1
mouse over slot Stone
wait 12
mouse down right
wait 3
mouse up right
wait 12
expect StoreSlot(objVault, 0, 0) == Item.Stone && StoreSlot(objVault, 0, 1) == 25
close-menus
# A goblin met and its quest taken: it now waits for the bones.
do create(objGoblin, 608, 680)
wait 5
walk objGoblin
mouse over objGoblin
wait 10
key tap E
wait 90
key tap E
wait 150
key tap E
wait 150
key tap E
until 120 count(objText) == 0
expect objGoblin.state == "started"
# The wheat grows through its first stage.
until 6000 objWheat.imageIndex >= 1
# A pickaxe of the second tier worn, a skill learned, the clock and the rain's.
do GainItem(Item.SlimePickaxe, 1)
until 600 count(objItemGet) == 1 && objItemGet.hit
wait 70
key tap E
until 120 count(objItemGet) == 0
expect objPlayer.gearCurrent[0] == Item.SlimePickaxe
do LearnSkill(0)
# A power plant lifts the production of the furnace beside it, after the load as well.
do create(objPowerPlant, 480, 760)
do create(objFurnace, 520, 760)
expect objFurnace.efficiency > 1
do TimeControl.timer = 1000
do WeatherControl.rainTimer = 1234
expect SaveGame()
include state.drive
SCRIPT
cat >"$work/continue.drive" <<'SCRIPT'
continue 0
include state.drive
SCRIPT
"$drive" --seed 3 --data-dir "$work/data" "$work/save.drive" >"$work/saved.txt"
"$drive" --seed 4 --data-dir "$work/data" "$work/continue.drive" >"$work/continued.txt"
diff "$work/saved.txt" "$work/continued.txt"
echo "the continued game is the saved one:"
cat "$work/saved.txt"
