#!/usr/bin/env bash
# Two players hand items over through the shared chest, over a relay on loopback: the host summons a
# chest with the HUD's chest button, stores its stone and closes it, and tells the partner in the side
# panel's team chat; the partner reads it, opens the same chest, takes the stone and answers, and the
# host reads the answer. With a third argument, a folder, both players take screenshots there.
set -euo pipefail
drive=$1
relay=$2
shots=${3:-}
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 551902

# The panel's handle, its chat field and its send button in a relay room at 1280 by 720.
cat >"$work/host.drive.in" <<'SCRIPT'
new-game
do game.ClientCanUseRepository = true
include open_room.inc
wait 600
do GainItem(Item.Stone, 7)
# The HUD's chest button, drawn for the mouse as it takes the mouse's clicks, puts a chest at the host's
# feet.
mouse move 800 126
wait 2
SHOT host_chest_button.png
mouse click left
until 120 count(objTrader2) == 1
mouse over objTrader2
wait 2
key tap E
until 60 count(objSharedRepositoryInventory) == 1
wait 30
mouse over slot Stone
wait 2
mouse down right
wait 4
mouse up right
wait 10
expect ItemCount(Item.Stone) == 0
SHOT host_chest.png
key tap Escape
until 60 count(objSharedRepositoryInventory) == 0
# Then a word to the partner on the Team tab.
mouse move 17 135
wait 2
mouse click left
wait 40
expect objNewInfoPanel.isOpen && objNewInfoPanel.tabIndex == 0
mouse move 450 197
wait 2
mouse click left
until 60 objNewInfoPanel.team_draw_send_msg_start_input
type stone is in
wait 2
key tap Enter
wait 20
mouse move 664 197
wait 2
mouse click left
wait 10
expect TeamChatLine(0) != ""
until 3600 TeamChatLine(1) != ""
SHOT host_chat.png
print "host heard " + TeamChatLine(1)
SCRIPT

cat >"$work/client.drive.in" <<'SCRIPT'
include join_room.inc CODE
until 3600 TeamChatLine(0) != ""
print "client heard " + TeamChatLine(0)
expect count(objTrader2) == 1
walk objTrader2
mouse over objTrader2
wait 2
key tap E
until 60 count(objSharedRepositoryInventory) == 1
wait 30
SHOT client_chest.png
# The chest's first slot, at rest right of the bag.
mouse move 930 180
wait 2
mouse down right
wait 4
mouse up right
wait 10
expect ItemCount(Item.Stone) == 7
key tap Escape
until 60 count(objSharedRepositoryInventory) == 0
mouse move 17 135
wait 2
mouse click left
wait 40
mouse move 450 197
wait 2
mouse click left
until 60 objNewInfoPanel.team_draw_send_msg_start_input
type got it, thanks
wait 2
key tap Enter
wait 20
mouse move 664 197
wait 2
mouse click left
wait 10
SHOT client_chat.png
print "client stone " + ItemCount(Item.Stone)
wait 120
SCRIPT

shots_or_none "$shots"

start_host "${options[@]}"
start_client "${options[@]}"
wait_for_players
grep -q "^client heard .*:stone is in$" "$work/client.log" || { echo "the partner did not hear the host"; exit 1; }
grep -q "^host heard .*:got it, thanks$" "$work/host.log" || { echo "the host did not hear the partner"; exit 1; }
grep -q "^client stone 7$" "$work/client.log"
echo "room $code: the host's stone went through the shared chest to the partner, and both read the other's line"
