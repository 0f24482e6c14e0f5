#!/usr/bin/env bash
# A mod's zone in a two-player game, through a relay on loopback. The host, with the example mod
# "hollow", goes to the mod's zone by its console command; a partner with the same mod follows it there
# and stands in the same field, roses and all. A partner without the mod who joins while the host is
# there is told in a notice why it cannot, and leaves the session.
set -euo pipefail
drive=$1
relay=$2
shots=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 305817
mkdir -p "$work/bare"
cp "$work/client/edition.json" "$work/bare/"
for side in host client; do
  mkdir -p "$work/$side/mods"
  cp -r "$here/mods/hollow" "$work/$side/mods/hollow"
  echo '{"loadOrder": ["mods/hollow"]}' >"$work/$side/mods/settings.json"
done
shot() { [ -n "$shots" ] && echo "shot $shots/$1" || true; }

{
  echo 'new-game'
  echo 'expect ModsActive() == 1'
  echo 'include open_room.inc'
  echo 'wait 600'
  echo 'key tap T'
  echo 'wait 2'
  echo 'type /hollow'
  echo 'wait 2'
  echo 'key tap Enter'
  echo 'until 1200 game.zoneCurrent == "mossy hollow" && objNetManager.zoZavStatus == 10'
  echo 'until 12000 countAll(objVoidRose) >= 2'
  # One of the mod's wisps for certain, whenever its own come drifting in.
  echo 'key tap T'
  echo 'wait 2'
  echo 'type /wisp'
  echo 'wait 2'
  echo 'key tap Enter'
  echo 'until 60 count(objModEnemy) >= 1'
  echo 'print "host in the hollow"'
  # The partner with the mod leaves; the one without it comes and goes.
  echo 'until 36000 NetMembers() == 1'
  echo 'until 36000 NetMembers() == 2'
  echo 'until 36000 NetMembers() == 1'
  echo 'expect game.zoneCurrent == "mossy hollow" && objNetManager.zoZavStatus == 10'
  echo 'print "host done"'
} >"$work/host.drive"
{
  echo 'until 900 room == "rmMainMenu"'
  echo 'expect ModsActive() == 1'
  echo 'do beginMutiPlay(2, "CODE")'
  echo 'until 1800 objNetManager.zoZavStatus == 14'
  echo 'until 3600 game.zoneCurrent == "mossy hollow" && objNetManager.zoZavStatus == 14 && count(objPlayer) == 1'
  echo 'until 6000 countAll(objVoidRose) >= 2 && count(objClientPlayer) == 1'
  # The partner's wisps are the mod's: they hit as hard as the mod's row says.
  echo 'until 1200 countAll(objModEnemy) >= 1'
  echo 'print "wisp " + string(objModEnemy.enemy) + " damage " + string(objModEnemy.dmg)'
  echo 'expect objModEnemy.enemy == 20 && objModEnemy.dmg == 1'
  echo 'wait 60'
  shot coop_hollow.png
  echo 'expect room == "rmGame" && game.zoneIndex >= 3'
  echo 'print "partner in the hollow with " + countAll(objVoidRose) + " roses"'
  echo 'do ExitRoom()'
  echo 'until 1200 objNetManager.zoZavStatus == 0'
} >"$work/client.drive.in"
{
  echo 'until 900 room == "rmMainMenu"'
  echo 'expect ModsActive() == 0'
  echo 'do beginMutiPlay(2, "CODE")'
  echo 'until 3600 count(objCommonDialog) == 1'
  echo 'until 1200 objNetManager.zoZavStatus == 0 && room != "rmGame"'
  echo 'wait 30'
  shot coop_zone_missing.png
  echo 'expect count(objCommonDialog) == 1'
  echo 'print "notice " + objCommonDialog.dialogText'
  echo 'print "room " + room'
} >"$work/bare.drive.in"

start_host
sed "s/CODE/$code/" "$work/client.drive.in" >"$work/client.drive"
sed "s/CODE/$code/" "$work/bare.drive.in" >"$work/bare.drive"

status=0
render=()
[[ -n "$shots" ]] && render=(--render)
"$drive" --realtime "${render[@]}" --data-dir "$work/client" "$work/client.drive" >"$work/client.log" 2>&1 || status=1
"$drive" --realtime "${render[@]}" --data-dir "$work/bare" "$work/bare.drive" >"$work/bare.log" 2>&1 || status=1
wait "$host_pid" || status=1
host_pid=""
grep -v "^ALSA\|^AL lib" "$work/host.log" "$work/client.log" "$work/bare.log" || true
[[ $status -eq 0 ]] || { cat "$work/relay.log" 2>/dev/null; exit 1; }
grep -A1 '^notice ' "$work/bare.log" | grep -q 'mossy hollow' || { echo "the partner without the mod was not told"; exit 1; }
echo "the partner with the mod followed the host into its zone; the one without it was told and left"
