#!/usr/bin/env bash
# Two players through a relay on loopback: the partner walks left and then right by its keys, turned by
# its pointer, and the host sees its avatar turn each way, in the left drawings when it faces left. With
# a third argument, a folder, the host takes screenshots there.
set -euo pipefail
drive=$1
relay=$2
shots=${3:-}
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 602431

cat >"$work/host.drive.in" <<'SCRIPT'
new-game
include open_room.inc
until 1800 count(objClientPlayer) == 1
until 3600 objClientPlayer.facing == -1 && objClientPlayer.x < 640
wait 30
SHOT host_sees_partner_left.png
print "host sees the partner facing " + objClientPlayer.facing
until 3600 objClientPlayer.facing == 1 && objClientPlayer.x > 660
wait 30
SHOT host_sees_partner_right.png
print "host sees the partner facing " + objClientPlayer.facing
until 7200 NetMembers() == 1
SCRIPT

cat >"$work/client.drive.in" <<'SCRIPT'
include join_room.inc CODE
wait 60
mouse move 200 360
key down A
wait 40
key up A
expect objPlayer.facing == -1
wait 240
mouse move 1080 360
key down D
wait 80
key up D
expect objPlayer.facing == 1
wait 240
do ExitRoom()
until 600 objNetManager.zoZavStatus == 0
SCRIPT

shots_or_none "$shots"
start_host "${options[@]}"
start_client "${options[@]}"
wait_for_players
[[ "$(sed -n 's/^host sees the partner facing //p' "$work/host.log" | tr '\n' ' ')" == "-1 1 " ]] ||
  { echo "the host did not see the partner turn left and then right"; exit 1; }
