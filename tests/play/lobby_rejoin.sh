#!/usr/bin/env bash
# Twenty joins in a row through the co-op screens, by mouse, over a relay on loopback: the host opens a
# room from the menus and stays; each time the partner chooses Co-op, Join, types the code the host's
# screen shows, picks a new character, stands on the host's island beside the host's avatar, and leaves
# the room for the title again.
set -euo pipefail
drive=$1
relay=$2
joins=${3:-20}
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 830517

# A click at a GUI point.
click() {
  printf 'mouse move %s %s\nwait 5\nmouse click left\nwait %s\n' "$1" "$2" "${3:-40}"
}

{
  echo 'until 900 room == "rmMainMenu"'
  echo 'wait 60'
  # The title's Co-op, then Host; Host again on the create screen; a new world in classic mode.
  click 224 445
  click 224 198
  echo 'expect count(uiMutiCreateRoom) == 1'
  click 790 650
  click 640 140
  click 480 360 90
  click 640 630 0
  echo 'until 900 room == "rmGame"'
  echo 'until 1200 objNetManager.zoZavStatus == 10'
  echo 'print "code " + NetRoomCode()'
  for n in $(seq 1 "$joins"); do
    echo 'until 3600 NetMembers() == 2 && count(objClientPlayer) == 1'
    echo "print \"host met the partner $n\""
    echo 'until 3600 NetMembers() == 1'
  done
} >"$work/host.drive"

{
  for n in $(seq 1 "$joins"); do
    echo 'until 1800 room == "rmMainMenu" && objNetManager.zoZavStatus == 0'
    echo 'wait 60'
    # Co-op, Join; the code typed into the box; Join; a new character.
    click 224 445
    click 224 360
    click 560 370 30
    echo 'type CODE'
    echo 'key tap Enter'
    echo 'wait 30'
    click 790 650
    echo 'expect count(uiMutiSaveSelect) == 1'
    click 640 140 0
    echo 'until 1800 objNetManager.zoZavStatus == 14'
    echo 'expect room == "rmGame" && count(objPlayer) == 1 && count(objClientPlayer) == 1'
    echo "print \"joined $n\""
    echo 'wait 30'
    # Leave the room and go back to the title.
    echo 'do ExitRoom()'
    echo 'until 1800 objNetManager.zoZavStatus == 0'
    echo 'do RestartGame()'
  done
} >"$work/client.drive.in"

start_host
start_client
wait_for_players
[[ $(grep -c "^joined " "$work/client.log") == "$joins" && $(grep -c "^host met the partner " "$work/host.log") == "$joins" ]]
echo "room $code: the partner joined through the co-op screens $joins times in a row"
