#!/usr/bin/env bash
# The first road of the game, played by a small bot through the keys and the mouse with nothing
# arranged: the title, a new classic game, rocks and trees worked and their drops fetched, berries eaten
# when tired, a furnace built from the build menu, coal, bricks and iron smelted, a forge built, gold
# ore from the rocks that grow once a furnace stands, gold ingots, coins minted, the next land bought,
# the game left for the title; then a second start continues it with everything as it was. The bot
# chooses its targets from what it sees, so it holds whatever the island's random draws are.
set -euo pipefail
drive=$1
seed=${2:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/road.drive" <<'SCRIPT'
new-game
expect room == "rmGame" && game.gameMode == 0
gather objRock 60000 ItemCount(Item.Stone) >= 20 && ItemCount(Item.IronOre) >= 4
gather objTree 90000 ItemCount(Item.Wood) >= 70
# A furnace from the build tab of the player menu, on free ground beside the player.
key tap Escape
wait 20
key tap E
wait 30
mouse over ui industryButton
wait 2
mouse click left
wait 20
mouse over ui furnaceItemButton
wait 3
mouse click left
wait 5
place
wait 20
expect count(objFurnace) == 1
close-menus
# Coal from the wood.
craft objFurnace max coalItemButton
wait 3000
collect 60000 ItemCount(Item.Coal) >= 35
# Bricks from stone and coal.
craft objFurnace 4 brickItemButton
expect objFurnace.crafting[1] == 4
collect 40000 ItemCount(Item.Brick) >= 4 && objFurnace.crafting[0] == -4
# Iron ingots from the ore.
craft objFurnace 4 iron ingotItemButton
expect objFurnace.crafting[1] == 4
collect 40000 ItemCount(Item.IronIngot) >= 4
# A forge beside it, of bricks and iron.
key tap Escape
wait 20
key tap E
wait 30
mouse over ui industryButton
wait 2
mouse click left
wait 20
mouse over ui forgeItemButton
wait 3
mouse click left
wait 20
place
wait 20
expect count(objForge) == 1
close-menus
# Gold ore from the rocks that grow now that a furnace stands, then gold ingots.
gather objRock 120000 ItemCount(Item.GoldOre) >= 10
craft objFurnace max gold ingotItemButton
collect 40000 ItemCount(Item.GoldIngot) >= 10 && objFurnace.crafting[0] == -4
# Coins from the forge.
craft objForge max coinItemButton
collect 40000 objPlayer.coins >= 80 && objForge.crafting[0] == -4
# The next land, from the Buy Land tab.
key tap Escape
wait 20
key tap E
wait 5
key tap E
wait 30
expect objPlayerMenu.tabSelected == 3
mouse over objPurchaseLand
wait 40
# The view has moved to the land: point at it again and buy it.
mouse over objPurchaseLand
wait 10
mouse click left
wait 30
close-menus
expect objPlayer.coins < 80 && count(objFurnace) == 1 && count(objForge) == 1 && LandsOwned() == 2
# What the game holds as it is left.
print Bag()
print objPlayer.coins
print count(objFurnace) + count(objForge)
print LandsOwned()
# Leave for the title from the settings page of the player menu: Items, Build, Buy Land, Config.
key tap Escape
wait 20
key tap E
wait 5
key tap E
wait 5
key tap E
wait 30
expect objPlayerMenu.tabSelected == 4
mouse move 940 590
wait 2
mouse click left
until 600 room == "rmMainMenu"
SCRIPT
cat >"$work/continue.drive" <<'SCRIPT'
continue 0
expect room == "rmGame"
print Bag()
print objPlayer.coins
print count(objFurnace) + count(objForge)
print LandsOwned()
SCRIPT
"$drive" --seed "$seed" --data-dir "$work/data" "$work/road.drive" >"$work/left.txt"
"$drive" --seed "$((seed + 1))" --data-dir "$work/data" "$work/continue.drive" >"$work/continued.txt"
if ! cmp -s "$work/left.txt" "$work/continued.txt"; then
  echo "the continued game differs from the one left:"
  diff "$work/left.txt" "$work/continued.txt" || true
  exit 1
fi
echo "the road was played and the game continued as it was left: $(tr '\n' ' ' <"$work/left.txt")"
