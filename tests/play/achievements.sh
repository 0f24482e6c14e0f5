#!/usr/bin/env bash
# A feat completed in play arrives at the running platform's service under its own id: the store's on
# the phones, a trophy on the PlayStation, an achievement on the Xbox One; the desktops and the Switch
# post nothing, and cheats keep the phones' posts back. After a restart the Xbox One posts every
# unlocked feat again.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Feat 98, a trillion coins, is trophy 21 and achievement 22; feat 97 has no console id.
declare -A arrived=(
  [ios]='StoreAchievement("ios", "feat98") && StoreAchievement("ios", "feat97")'
  [android]='StoreAchievement("android", AndroidAchievementId(98)) && StoreAchievementCount("android") >= 2'
  [ps4]='ConsoleTrophy(21) && ConsoleAchievementCount() == 1'
  [xboxone]='ConsoleAchievement(22) && ConsoleAchievementCount() == 1'
  [linux]='StoreAchievementCount("ios") + StoreAchievementCount("android") + ConsoleAchievementCount() == 0'
  [switch]='StoreAchievementCount("ios") + StoreAchievementCount("android") + ConsoleAchievementCount() == 0'
)

for platform in ios android ps4 xboxone linux switch; do
  cat >"$work/feat.drive" <<SCRIPT
pad connect 0
new-game
do objPlayer.coins = 1000000000000
until 120 FeatUnlocked(98)
wait 60
expect ${arrived[$platform]}
expect SaveGame()
SCRIPT
  "$drive" --platform "$platform" --data-dir "$work/$platform" "$work/feat.drive"
  echo "$platform: the feat reached its service"
done

# Cheats: the phones post nothing, the consoles post all the same.
for platform in ios ps4; do
  cat >"$work/cheat.drive" <<SCRIPT
pad connect 0
new-game
do game.cheatsEnabled = true
do objPlayer.coins = 1000000000000
until 120 FeatUnlocked(98)
wait 60
expect StoreAchievementCount("ios") + ConsoleAchievementCount() == $([[ $platform == ps4 ]] && echo 1 || echo 0)
SCRIPT
  "$drive" --platform "$platform" --data-dir "$work/cheat-$platform" "$work/cheat.drive"
  echo "$platform with cheats: as its rule says"
done

# The Xbox One forgets nothing: a console that lost the title's achievements gets them again.
rm "$work/xboxone/console.json"
cat >"$work/again.drive" <<'SCRIPT'
pad connect 0
continue 0
wait 60
expect ConsoleAchievement(22)
SCRIPT
"$drive" --platform xboxone --data-dir "$work/xboxone" "$work/again.drive"
echo "xboxone: the unlocked feats were posted again"

# In a single-island game the feats that the mode hands out at its start were never completed, so the
# Xbox One's posting again after a restart leaves them out: feat 98 (achievement 22) among them, while
# feat 15 (achievement 9), completed in play, is posted again.
cat >"$work/single.drive" <<'SCRIPT'
pad connect 0
new-game
do game.gameMode = 1
until 60 FeatUnlocked(98)
do FeatSet(15, 100)
until 60 FeatUnlocked(15)
wait 30
expect ConsoleAchievement(9) && !ConsoleAchievement(22)
expect SaveGame()
SCRIPT
"$drive" --platform xboxone --data-dir "$work/single" "$work/single.drive"
rm "$work/single/console.json"
cat >"$work/single_again.drive" <<'SCRIPT'
pad connect 0
continue 0
wait 60
expect game.gameMode == 1 && ConsoleAchievement(9) && !ConsoleAchievement(22)
SCRIPT
"$drive" --platform xboxone --data-dir "$work/single" "$work/single_again.drive"
echo "xboxone single island: only the feats completed in play were posted again"
