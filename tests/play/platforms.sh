#!/usr/bin/env bash
# On each of the nine platforms the game boots, passes its sign-in with that platform's own input (none
# on the desktops, the agreement and the account on phones, the console's pad and user), starts a game,
# saves, and in a second run continues it. Each platform's services show what they hold.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What each platform must show once its game runs, in the first run and in the second.
declare -A check=(
  [linux]='expect AccountSignedIn() && count(objZeploLoginBtnSet) == 0'
  [windows]='expect AccountSignedIn()'
  [macos]='expect AccountSignedIn()'
  [uwp]='expect AccountSignedIn() && OptionsGet(23) == 1'
  [android]='expect AccountSignedIn() && OptionsGet(23) == 1'
  [ios]='expect AccountSignedIn() && OptionsGet(23) == 1'
  [switch]='expect game.switchGamepadAssigned && GamepadIndex() == 0 && ConsoleAppletShown() >= 1'
  [ps4]='expect GamepadIndex() == 0 && ConsoleLightBar(0) == game.NEUTRAL_GAMEPAD_COLOR'
  [xboxone]='expect game.xboxOneUserId == 1 && game.xboxOneRichPresence == 2 && ConsolePresence() == "Classic"'
)
# Before the second run's game: a phone's tick was kept, so its login waits for the sign-in alone.
declare -A before=(
  [uwp]='until 3000 room == "rmZeploLogin"
expect OptionsGet(23) == 1 && !AccountSignedIn()'
  [android]='until 3000 room == "rmZeploLogin"
expect OptionsGet(23) == 1 && !AccountSignedIn()'
  [ios]='until 3000 room == "rmZeploLogin"
expect OptionsGet(23) == 1 && !AccountSignedIn()'
)

for platform in linux windows macos uwp android ios switch ps4 xboxone; do
  data="$work/$platform"
  # A console is played with its pad in hand, from power-on: that pad walks the islander.
  pad=""
  walk=""
  if [[ $platform == switch || $platform == ps4 || $platform == xboxone ]]; then
    pad="pad connect 0"
    walk='expect OptionsGet(5) == 1
pad axis LeftX 0.8
wait 20
expect objPlayer.h > 0.5
pad axis LeftX 0'
  fi
  cat >"$work/save.drive" <<SCRIPT
$pad
new-game
${check[$platform]}
$walk
do GainItem(Item.Stone, 9)
do objPlayer.coins = 21
expect SaveGame()
SCRIPT
  cat >"$work/continue.drive" <<SCRIPT
$pad
${before[$platform]:-}
continue 0
${check[$platform]}
$walk
expect ItemCount(Item.Stone) == 9 && objPlayer.coins == 21
SCRIPT
  # The phones' account is signed out between runs, as a fresh device start would find it.
  "$drive" --platform "$platform" --seed 5 --data-dir "$data" "$work/save.drive"
  if [[ -n "${before[$platform]:-}" ]]; then
    printf '{"signedIn": false, "userName": "Islander"}' >"$data/account.json"
  fi
  "$drive" --platform "$platform" --seed 6 --data-dir "$data" "$work/continue.drive"
  echo "$platform: booted, saved, restarted and continued"
done
