#!/usr/bin/env bash
# Two players on one island through a relay on loopback, each seeing what the other does. The host,
# crowned and pickaxe in hand, walks south and the partner sees it arrive there with that hat and tool;
# the partner walks east and the host sees it come. The host let its partner build but neither buy land
# nor use storage: the partner's purchase and its use of the host's vault are refused with their
# notices. A rock the partner breaks is gone on both machines and its stone is the partner's alone.
# The host lays a bridge plank and the partner the next one: each machine holds both, once. Then the
# host invites the partner into the ancient tomb, both stand there together, and the door's invitation
# takes both back to the island. The partner, who joined without a slot of its own, keeps its level and
# experience through both rooms, and is no more experienced for the tomb's own things giving way to the
# host's. With a third argument, a folder, both players take screenshots there.
set -euo pipefail
drive=$1
relay=$2
shots=${3:-}
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 602417

# The build menu's bridge, laid at a point of the room.
lay_plank() {
  cat <<SCRIPT
key tap Escape
wait 30
key tap E
wait 30
expect count(uiBuild) == 1
mouse over ui farmingButton
wait 2
mouse click left
wait 20
mouse over ui bridgeItemButton
wait 3
mouse click left
wait 5
mouse at $1 $2
wait 20
expect count(objNewBuilding) == 1 && !objNewBuilding.blocked
mouse click left
wait 20
close-menus
SCRIPT
}
# An invitation's dialog, answered with its OK.
answer_invitation() {
  cat <<SCRIPT
until 3600 count(objCommonDialog) == 1
wait 30
mouse move 784 485
mouse down left
wait 2
mouse up left
SCRIPT
}

{
  cat <<'SCRIPT'
new-game
do CosmeticSet(0, 3)
do GainItem(Item.Wood, 4)
do create(objVault, 624, 704)
do game.ClientCanBuilding = true
do game.ClientCanBuyIsland = false
do game.ClientCanUseRepository = false
include open_room.inc
until 1800 count(objClientPlayer) == 1
print "host before " + NetInstances()
wait 120
walk 672 770
print "host at " + floor(objPlayer.x) + " " + floor(objPlayer.y) + " hat " + objPlayer.sprHatIdle
SHOT host_walked.png
# The partner comes east.
until 3600 objClientPlayer.x > 735
wait 60
print "host sees the partner at " + floor(objClientPlayer.x) + " " + floor(objClientPlayer.y)
walk 672 672
SCRIPT
  lay_plank 768 672
  cat <<'SCRIPT'
expect count(objBridge) == 1
# The partner's plank beside it arrives, once.
until 3600 count(objBridge) == 2
wait 180
SHOT host_bridges.png
print "host bridges " + count(objBridge) + " stone " + ItemCount(Item.Stone)
print "host after " + NetInstances()
# Into the tomb together, and out again: its entrance, raised here, stands on both machines.
do create(objAncientTombEntrance, objPlayer.x, objPlayer.y - 12)
wait 120
mouse over objAncientTombEntrance
wait 30
key tap E
SCRIPT
  answer_invitation
  cat <<'SCRIPT'
until 3600 room == "rmAncientTomb" && objNetManager.zoZavStatus == 10
until 3600 count(objClientPlayer) == 1
wait 120
SHOT host_tomb.png
print "host in the tomb"
mouse over objDoorBackToGame
wait 30
key tap E
SCRIPT
  answer_invitation
  cat <<'SCRIPT'
until 3600 room == "rmGame" && objNetManager.zoZavStatus == 10
until 3600 count(objClientPlayer) == 1
print "host back with bridges " + count(objBridge)
until 7200 NetMembers() == 1
SCRIPT
} >"$work/host.drive.in"

{
  cat <<'SCRIPT'
include join_room.inc CODE
expect room == "rmGame" && count(objPlayer) == 1 && count(objClientPlayer) == 1
print "client before " + NetInstances()
# The host walks south.
until 3600 objClientPlayer.y > 760
wait 90
print "client sees the host at " + floor(objClientPlayer.x) + " " + floor(objClientPlayer.y) + " hat " + objClientPlayer.sprHatIdle + " tool " + objClientPlayer.syncToolSelectedOtherItem
SHOT client_sees_host.png
walk 744 672
wait 90
# Refused: a land, and the host's storage.
walk 672 672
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
wait 20
expect LandsOwned() == 1 && objDrawMessage.msg == "The host has not allowed you to buy land"
close-menus
walk objVault
mouse over objVault
wait 20
# A new character's first remark goes with the first press.
key tap E
wait 30
until 600 count(objText) == 0
key tap E
wait 20
expect count(objStorageInventory) == 0 && objDrawMessage.msg == "The host hasn't allowed you to use storage"
SHOT client_refused.png
print "client refused"
# A rock of the host's, broken here.
gather objRock 3600 ItemCount(Item.Stone) >= 1
wait 60
print "client stone " + ItemCount(Item.Stone)
walk 720 672
do GainItem(Item.Wood, 4)
until 3600 count(objBridge) == 1
SCRIPT
  lay_plank 784 672
  cat <<'SCRIPT'
wait 180
print "client bridges " + count(objBridge)
print "client after " + NetInstances()
SHOT client_bridges.png
until 3600 count(objAncientTombEntrance) == 1
# Experience of the partner's own, which it carries into the tomb and home again.
do objPlayer.level = 3
do objPlayer.xp = 40
do objPlayer.xpToGain = 40
print "client island level " + objPlayer.level + " xp " + floor(objPlayer.xp)
SCRIPT
  answer_invitation
  cat <<'SCRIPT'
until 3600 room == "rmAncientTomb" && objNetManager.zoZavStatus == 14
# The player is never put to sleep, so it is there in the very frame of the arrival; the host's avatar
# beside it may still sleep out of view until the view comes to it after the room change.
expect count(objPlayer) == 1
until 300 count(objClientPlayer) == 1
wait 60
# The tomb's own things gave way to the host's without counting as this player's kills.
print "client tomb level " + objPlayer.level + " xp " + floor(objPlayer.xp)
SHOT client_tomb.png
print "client in the tomb"
SCRIPT
  answer_invitation
  cat <<'SCRIPT'
until 3600 room == "rmGame" && objNetManager.zoZavStatus == 14
wait 60
expect count(objPlayer) == 1 && count(objClientPlayer) == 1
print "client back with bridges " + count(objBridge)
print "client home level " + objPlayer.level + " xp " + floor(objPlayer.xp)
do ExitRoom()
until 600 objNetManager.zoZavStatus == 0
SCRIPT
} >"$work/client.drive.in"

shots_or_none "$shots"
start_host "${options[@]}"
start_client "${options[@]}"
wait_for_players

line() { sed -n "s/^$2//p" "$work/$1.log"; }
# The avatar stands where its player stopped, with the same hat, holding a tool.
read -r hx hy _ hat <<<"$(line host "host at ")"
read -r cx cy _ seen_hat _ tool <<<"$(line client "client sees the host at ")"
((${hx:?} - ${cx:?} <= 2 && cx - hx <= 2 && ${hy:?} - ${cy:?} <= 2 && cy - hy <= 2)) ||
  { echo "the host stopped at $hx $hy, its avatar at $cx $cy"; exit 1; }
[[ "${hat:?}" == "${seen_hat:?}" && "$hat" -ge 0 && "${tool:?}" -ge 0 ]] ||
  { echo "the host's hat $hat was seen as $seen_hat, its tool as $tool"; exit 1; }
line host "host sees the partner at " | grep -q .
# A rock of the host's is gone on both, and both hold the same rocks of the start (the two list them
# some frames apart, and a rock may grow anew in between); its stone is the partner's alone. Two
# planks each, none doubled.
rocks() { line "$1" "$2" | tr ' ' '\n' | grep '^objRock#' | sort; }
[[ "$(rocks host "host before ")" == "$(rocks client "client before ")" ]]
kept() { comm -12 <(rocks host "host before ") <(rocks "$1" "$2"); }
gone=$(comm -23 <(rocks host "host before ") <(rocks host "host after "))
read -r bridges _ stone <<<"$(line host "host bridges ")"
client_stone=$(line client "client stone ")
[[ -n "$gone" && "$(kept host "host after ")" == "$(kept client "client after ")" ]] ||
  { echo "rocks before: $(rocks host "host before ")"; echo "host after: $(rocks host "host after ")"; echo "partner after: $(rocks client "client after ")"; exit 1; }
[[ "${stone:?}" == 0 && "${client_stone:?}" -ge 1 ]] || { echo "stone: host $stone, partner $client_stone"; exit 1; }
[[ "$bridges" == 2 && "$(line client "client bridges ")" == 2 ]]
[[ "$(line host "host back with bridges ")" == 2 && "$(line client "client back with bridges ")" == 2 ]]
grep -q "^client in the tomb$" "$work/client.log"
# Neither grown by the tomb's own things giving way nor lost with the room, though the partner has no
# slot of its own to carry it.
island=$(line client "client island level ")
[[ "${island:?}" == "3 xp 40" && "$(line client "client tomb level ")" == "$island" &&
  "$(line client "client home level ")" == "$island" ]] ||
  { echo "the partner's level and experience: island $island, tomb $(line client "client tomb level "), home $(line client "client home level ")"; exit 1; }
echo "room $code: both saw each other walk, the refusals held, the rock and the bridges agreed on both, and both went into the tomb and back"
