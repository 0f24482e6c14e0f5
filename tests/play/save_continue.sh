#!/usr/bin/env bash
# A game saved in one run is continued in the next: the bag, the coins, the place of the player, the
# things of the island, the time of day and the weather's clocks come back as they were.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/save.drive" <<'SCRIPT'
new-game
do GainItem(Item.Stone, 12)
do objPlayer.coins = 30
walk 700 640
do TimeControl.timer = 7000
do WeatherControl.rainTimer = 1234
expect SaveGame()
print count(parObject)
print round(objPlayer.x) + "," + round(objPlayer.y)
print round(TimeControl.timer / 100) + "," + round(WeatherControl.rainTimer / 100)
SCRIPT
cat >"$work/continue.drive" <<'SCRIPT'
continue 0
expect ItemCount(Item.Stone) == 12
expect objPlayer.coins == 30
print count(parObject)
print round(objPlayer.x) + "," + round(objPlayer.y)
print round(TimeControl.timer / 100) + "," + round(WeatherControl.rainTimer / 100)
SCRIPT
"$drive" --seed 3 --data-dir "$work/data" "$work/save.drive" >"$work/saved.txt"
"$drive" --seed 4 --data-dir "$work/data" "$work/continue.drive" >"$work/continued.txt"
cmp "$work/saved.txt" "$work/continued.txt"
echo "the continued game is the saved one: $(tr '\n' ' ' <"$work/saved.txt")"
