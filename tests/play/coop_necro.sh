#!/usr/bin/env bash
# A partner's death rod over a relay on loopback: the partner aims the full rod at open ground and sees
# the summon marks at once; the host, which keeps the island's creatures, raises the two skeletons
# with their marks, and they reach the partner as the host's own. The host is told that the partner
# holds the rod itself, and draws it as the rod, not as a thing in hand.
set -euo pipefail
drive=$1
relay=$2
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 418823

cat >"$work/host.drive" <<'SCRIPT'
new-game
include open_room.inc
until 3600 count(objSummonSkeleton) == 2
expect count(objSkeleton) == 2 && objSkeleton.survivesDay
expect objPlayer.checkNecroRodAndDeathRodCanUseTimer < 0
print "host raised " + count(objSkeleton)
until 600 objClientPlayer.syncToolSelected == Item.DeathRod
expect objClientPlayer.syncToolSelectedOtherItem == -4
print "host sees the partner's rod"
# The partner looks for the skeletons meanwhile.
wait 600
SCRIPT

cat >"$work/client.drive.in" <<'SCRIPT'
include join_room.inc CODE
wait 120
do GainItem(Item.DeathRod, 1)
wait 30
until 600 count(objItemGet) == 0 || objItemGet.hit
wait 90
key tap E
until 120 count(objItemGet) == 0
wait 5
do objPlayer.toolSelected = 1
wait 5
expect objPlayer.toolbar[objPlayer.toolSelected] == Item.DeathRod
until 900 objPlayer.rodCharge[3] >= 360
walk 664 664
wait 10
mouse at 760 664
mouse click left
wait 3
expect objPlayer.checkNecroRodAndDeathRodCanUseTimer > 7000 && count(objSummonSkeleton) == 2
until 1200 count(objSkeleton) == 2
print "client saw " + count(objSkeleton)
wait 60
SCRIPT

start_host
start_client
wait_for_players
grep -q "^host raised 2$" "$work/host.log" || { echo "the host raised no skeletons for the partner"; exit 1; }
grep -q "^client saw 2$" "$work/client.log"
grep -q "^host sees the partner's rod$" "$work/host.log" || { echo "the host drew the partner's rod as a thing in hand"; exit 1; }
echo "room $code: the partner's death rod raised two skeletons on the host, and both reached the partner; the host drew the rod"
