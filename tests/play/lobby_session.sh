#!/usr/bin/env bash
# Two players meet through the co-op screens, by mouse, over a relay on loopback: the host refuses its
# partner the storage, starts a new world and hosts it; the partner first types a code of no room,
# whose notice leads back to the join screen, then the code the host's screen shows, picks a new
# character and stands on the host's island with the host's avatar beside it, holding the host's
# refusal; the host sees the partner's avatar until the partner leaves. The new character, kept in the
# free slot the partner picked, then plays alone on a new island of its own.
set -euo pipefail
drive=$1
relay=$2
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 418263

# The title's Co-op, then Host; the storage refused; Host again; a new world in classic mode.
cat >"$work/host.drive" <<'SCRIPT'
until 900 room == "rmMainMenu"
wait 60
mouse move 224 445
wait 10
mouse click left
wait 40
mouse move 224 198
wait 10
mouse click left
wait 40
expect count(uiMutiCreateRoom) == 1
mouse move 800 430
wait 5
mouse click left
wait 5
mouse move 790 650
wait 5
mouse click left
wait 40
mouse move 640 140
wait 5
mouse click left
wait 40
mouse move 480 360
wait 5
mouse click left
wait 90
mouse move 640 630
wait 5
mouse click left
until 900 room == "rmGame"
until 1200 objNetManager.zoZavStatus == 10
expect game.ClientCanBuilding && !game.ClientCanUseRepository
print "code " + NetRoomCode()
until 3600 NetMembers() == 2
until 1800 count(objClientPlayer) == 1
print "host sees " + objClientPlayer.connectName
until 7200 NetMembers() == 1
expect count(objClientPlayer) == 0
SCRIPT

# The title's Co-op, then Join; a code of no room first, whose notice leads back to the join screen;
# then the host's code typed into the box; Join; a new character.
cat >"$work/client.drive.in" <<'SCRIPT'
until 900 room == "rmMainMenu"
wait 60
mouse move 224 445
wait 10
mouse click left
wait 40
mouse move 224 360
wait 10
mouse click left
wait 40
mouse move 560 370
wait 5
mouse click left
wait 30
type 1010
key tap Enter
wait 30
mouse move 790 650
wait 5
mouse click left
wait 40
mouse move 640 140
wait 5
mouse click left
until 900 count(objNetRoomNotFound) == 1
expect room == "rmMainMenu"
until 600 objNetManager.zoZavStatus == 0
mouse move 640 440
wait 5
mouse click left
wait 30
expect count(objNetRoomNotFound) == 0 && count(uiMutiJoinRoom) == 1
mouse move 560 370
wait 5
mouse click left
wait 30
type CODE
key tap Enter
wait 30
mouse move 790 650
wait 5
mouse click left
wait 40
expect count(uiMutiSaveSelect) == 1 && uiMutiSaveSelect.joinRoomName == "CODE"
mouse move 640 140
wait 5
mouse click left
until 1800 objNetManager.zoZavStatus == 14
expect room == "rmGame" && count(objPlayer) == 1 && count(objClientPlayer) == 1
expect game.ClientCanBuilding && !game.ClientCanUseRepository
wait 120
print "client sees " + objClientPlayer.connectName
# What the new character gained, kept in the free slot it was made in when it saves.
do objPlayer.level = 4
do GainItem(Item.Stone, 7)
expect SaveGame()
do ExitRoom()
until 600 objNetManager.zoZavStatus == 0
SCRIPT

start_host
start_client
wait_for_players
grep -q "^host sees " "$work/host.log"
grep -q "^client sees " "$work/client.log"
# Played alone, the partner's slot is that character on a new island of its own.
cat >"$work/alone.drive" <<'SCRIPT'
continue 0
expect room == "rmGame" && objPlayer.level == 4 && ItemCount(Item.Stone) == 7 && LandsOwned() == 1
SCRIPT
"$drive" --data-dir "$work/client" "$work/alone.drive" >"$work/alone.log" 2>&1 || { cat "$work/alone.log"; exit 1; }
echo "room $code: host and partner met through the co-op screens"
