#!/usr/bin/env bash
# An island boss is saved with the death count it came at. Continued after four deaths it comes back
# with its banner; after the fifth it waits until the island is next loaded and then is gone, without
# loot, and the island's own tune plays.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
die() {
  for _ in $(seq "$1"); do
    printf 'do objPlayer.hp = 0\nuntil 300 count(objPlayerDeath) > 0\nuntil 600 count(objPlayerDeath) == 0\n'
  done
}
{
  echo "new-game"
  echo "do objPlayer.invulFrames = 100000"
  echo "do create(objSkeletonKing, objPlayer.x + 120, objPlayer.y)"
  echo "do objSkeletonKing.hasBoomerang = false"
  die 4
  echo "expect SaveGame()"
} >"$work/first.drive"
{
  echo "continue 0"
  echo "expect count(objSkeletonKing) == 1 && count(objDungeonIntro) == 1"
  echo "do objPlayer.invulFrames = 100000"
  echo "do objSkeletonKing.hasBoomerang = false"
  die 1
  echo "expect count(objSkeletonKing) == 1"
  echo "expect SaveGame()"
} >"$work/second.drive"
cat >"$work/third.drive" <<'SCRIPT'
continue 0
expect count(objSkeletonKing) == 0 && count(objDungeonIntro) == 0
expect count(objTreasureChestSmall) == 0 && ItemCount(Item.GreatSkull) == 0
SCRIPT
"$drive" --seed 5 --data-dir "$work/data" "$work/first.drive"
"$drive" --seed 6 --data-dir "$work/data" "$work/second.drive"
"$drive" --seed 7 --data-dir "$work/data" "$work/third.drive"
echo "the skeleton king came back after four deaths and left after the fifth"
