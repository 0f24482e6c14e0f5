#!/usr/bin/env bash
# The void with a partner, through a relay on loopback. The host uses a void portal on its island: the
# portal asks the partner first, and once both agree the host goes through and the partner follows onto
# the same generated level, with its enemies and its clock. When the host's clock runs out its result
# screen ends the run, and leaving it takes both back to the host's island. With a third argument, a
# folder, both players take screenshots there.
set -euo pipefail
drive=$1
relay=$2
shots=${3:-}
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 305817

cat >"$work/host.drive.in" <<'SCRIPT'
new-game
# Arrange: a void portal built beside the player.
do create(objVoidPortal, objPlayer.x + 40, objPlayer.y)
include open_room.inc
wait 600
walk objVoidPortal
mouse over objVoidPortal
wait 30
key tap E
# The portal asks the partner first; the host confirms its own invitation.
until 120 count(objCommonDialog) == 1
wait 30
mouse move 784 485
mouse down left
wait 2
mouse up left
wait 30
print "host invite state " + objNetManager.enterDungeonState + " dialogs " + count(objCommonDialog)
until 3600 game.zoneCurrent == "void"
until 600 count(VoidControl) == 1 && VoidControl.generated
until 1200 objNetManager.zoZavStatus == 10
expect game.gameModifier == 1
print "host level " + game.gameModifier + " enemies " + countAll(parEnemy)
# The partner stands on the level with the host.
until 3600 count(objClientPlayer) == 1
wait 300
SHOT host_void.png
# The clock runs out; the result screen's exit leads home, and the partner with it.
do VoidControl.timerCurrent = 30
until 200 count(objVoidLeaderboard) == 1
wait 60
SHOT host_void_result.png
mouse move 34 60
wait 5
mouse down left
wait 2
mouse up left
until 900 game.zoneCurrent == "main" && count(objVoidLeaderboard) == 0
until 1200 objNetManager.zoZavStatus == 10
until 3600 count(objClientPlayer) == 1
print "host portals " + countAll(objVoidPortal) + " active " + count(objVoidPortal)
expect countAll(objVoidPortal) == 1
print "host back"
wait 60
SHOT host_back.png
wait 600
SCRIPT

cat >"$work/client.drive.in" <<'SCRIPT'
include join_room.inc CODE
print "client first portals " + countAll(objVoidPortal)
expect room == "rmGame" && count(objVoidPortal) == 1
# The host's invitation: accepted.
until 3600 count(objCommonDialog) == 1 || objNetManager.enterDungeonState != 0
print "client invite state " + objNetManager.enterDungeonState + " dialogs " + count(objCommonDialog)
until 3600 count(objCommonDialog) == 1
wait 30
mouse move 784 485
mouse down left
wait 2
mouse up left
until 3600 game.zoneCurrent == "void" && objNetManager.zoZavStatus == 14
wait 60
expect count(VoidControl) == 1 && VoidControl.follower && game.gameModifier == 1
print "client sees " + countAll(parEnemy) + " enemies, " + count(objClientPlayer) + " partners, " + count(objPlayer) + " players"
expect countAll(parEnemy) >= 1 && count(objClientPlayer) == 1 && count(objPlayer) == 1
expect VoidControl.timerCurrent > 8000 && !VoidControl.levelIsComplete
print "client level " + game.gameModifier + " enemies " + countAll(parEnemy)
wait 120
SHOT client_void.png
# Home again when the host leaves the void.
until 3600 game.zoneCurrent == "main" && objNetManager.zoZavStatus == 14
wait 60
print "client room " + room + " levels " + count(VoidControl) + " portals " + countAll(objVoidPortal) + " partners " + count(objClientPlayer)
expect room == "rmGame" && count(VoidControl) == 0 && countAll(objVoidPortal) == 1 && count(objClientPlayer) == 1
print "client back"
SHOT client_back.png
SCRIPT

shots_or_none "$shots"

start_host "${options[@]}"
start_client "${options[@]}"
wait_for_players
host_enemies=$(sed -n 's/^host level 1 enemies \([0-9]*\)$/\1/p' "$work/host.log")
client_enemies=$(sed -n 's/^client level 1 enemies \([0-9]*\)$/\1/p' "$work/client.log")
[[ -n "$host_enemies" && "$host_enemies" == "$client_enemies" ]] ||
  { echo "the partner's level holds $client_enemies enemies, the host's $host_enemies"; exit 1; }
grep -q "^client back$" "$work/client.log"
echo "both went into the void together, on one level of $host_enemies enemies, and came back to the island"
