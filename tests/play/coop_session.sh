#!/usr/bin/env bash
# Two players on one island through a relay on loopback: the host opens a room, the partner joins it
# with the room code and stands on the host's island, sees the land the host buys rise, buys one that
# the host raises, and breaks one of the host's rocks, whose stone falls for the partner alone. Then the
# relay goes down: the host plays on in its world and the partner goes back to the start.
set -euo pipefail
drive=$1
relay=$2
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 305817

cat >"$work/host.drive" <<'SCRIPT'
new-game
do game.ClientCanBuyIsland = true
do game.ClientCanBuilding = true
include open_room.inc
# The partner's island has arrived long before this.
wait 600
# The host buys the land to the east on the Buy Land tab.
do objPlayer.coins = 100
key tap Escape
wait 20
key tap E
wait 5
key tap E
wait 30
expect objPlayerMenu.tabSelected == 3
mouse move 1000 360
wait 40
mouse click left
wait 30
expect LandsOwned() == 2
close-menus
# The partner's purchase is carried out here.
until 3600 LandsOwned() == 3
# Then the relay goes down: the host is told and plays on alone in its own world, which it saves.
until 7200 objNetManager.zoZavStatus == 0
expect room == "rmGame" && count(objPlayer) == 1
expect SaveGame()
print "host stone " + ItemCount(Item.Stone) + " lands " + LandsOwned()
SCRIPT

cat >"$work/client.drive.in" <<'SCRIPT'
include join_room.inc CODE
expect room == "rmGame" && count(objPlayer) == 1 && count(objRock) >= 1
expect LandsOwned() == 1
until 1800 LandsOwned() == 2
# The partner's hits only report: the rock goes when the host says so, and its stone falls here.
gather objRock 3600 ItemCount(Item.Stone) >= 1
# Then the partner buys the next land east, which the host raises, from where it began.
walk 672 672
key tap Escape
wait 20
key tap E
wait 5
key tap E
wait 30
expect objPlayerMenu.tabSelected == 3
mouse move 1200 360
wait 40
mouse click left
until 600 LandsOwned() == 3
close-menus
print "client stone " + ItemCount(Item.Stone)
# The relay goes down: the partner is told and goes back to the start.
until 3600 objNetManager.zoZavStatus == 0 && (room == "rmInputSelect" || room == "rmMainMenu")
SCRIPT

start_host
start_client
wait_for_line "$work/client.log" "^client stone " "$client_pid" 480
kill "$relay_pid" 2>/dev/null || true
wait "$relay_pid" 2>/dev/null || true
relay_pid=""
wait_for_players
grep -q "^host stone 0 lands 3$" "$work/host.log" || { echo "the host was paid for the partner's rock"; exit 1; }
grep -q "^client stone [1-9]" "$work/client.log"
echo "room $code: the partner stood on the host's island, both saw each other's land and the partner was paid for its rock"
