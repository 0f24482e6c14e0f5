#!/usr/bin/env bash
# Two phones of one player share the cloud: a game saved on the first is continued on the second; the
# copy played longer wins at the next start; a save made while the cloud cannot be reached is kept on
# the device, wins over the cloud's at the next start, and is sent then with its own played time. Without the stores' game
# services the saves stay on the device.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for device in a b; do
  mkdir -p "$work/$device"
  printf '{"cloudFolder": "%s/cloud"}' "$work" >"$work/$device/services.json"
done
run() {
  local device=$1 seed=$2 script=$3
  printf '%s\n' "$script" >"$work/script.drive"
  "$drive" --platform android --seed "$seed" --data-dir "$work/$device" "$work/script.drive"
}
# Saved on the first phone, and in the cloud once the uploads have gone.
run a 5 'new-game
do GainItem(Item.Stone, 9)
expect SaveGame()
until 600 CloudPending() == 0
expect CloudHolds("saveData0/Data.cin") && CloudHolds("saveData0/Zones/Tillwick.main.cin")'
# The second phone has no slot 0 until the cloud brings it; then it plays it longer.
run b 6 'continue 0
expect ItemCount(Item.Stone) == 9
do GainItem(Item.Stone, 11)
wait 300
expect SaveGame()
until 600 CloudPending() == 0'
# Back on the first phone the longer-played copy wins.
run a 7 'continue 0
expect ItemCount(Item.Stone) == 20
do GainItem(Item.Stone, 5)
wait 600
do ServiceFail("cloudFiles")
expect SaveGame()
until 600 MobileCloud.cloudCountUpload == 0
expect CloudPending() > 0 && ItemCount(Item.Stone) == 25'
# Meanwhile the second phone plays on longer still, and its save reaches the cloud.
run b 8 'continue 0
expect ItemCount(Item.Stone) == 20
wait 1200
expect SaveGame()
until 600 CloudPending() == 0'
# The first phone's change still waits: its copy wins over the longer one and goes to the cloud, with
# the time it was played. The second phone's own copy was played longer still, so it keeps that one.
run a 9 'continue 0
expect ItemCount(Item.Stone) == 25
until 600 CloudPending() == 0
expect CloudPlayedTime("saveData0/Data.cin") > 600'
run b 10 'continue 0
expect ItemCount(Item.Stone) == 20'
# No game services: nothing signs in and nothing is queued; the save is kept on the device.
mkdir -p "$work/c"
printf '{"cloudFolder": "%s/cloud", "failing": ["gameServices"]}' "$work" >"$work/c/services.json"
run c 11 'new-game
expect SaveGame()
expect !MobileCloud.connected && CloudPending() == 0'
echo "two phones exchanged a slot, the longer-played copy won, an offline save waited, won and was sent"
