#!/usr/bin/env bash
# Two players on one island through a relay on loopback: the host opens a room, the partner joins it
# with the room code and stands on the host's island, sees the land the host buys rise, buys one that
# the host raises, and breaks one of the host's rocks, whose stone falls for the partner alone. Then the
# relay goes down: the host plays on in its world and the partner goes back to the start.
set -euo pipefail
drive=$1
relay=$2
work=$(mktemp -d)
relay_pid=""
host_pid=""
client_pid=""
cleanup() {
  [[ -n "$host_pid" ]] && kill "$host_pid" 2>/dev/null || true
  [[ -n "$client_pid" ]] && kill "$client_pid" 2>/dev/null || true
  [[ -n "$relay_pid" ]] && kill "$relay_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 305817

cat >"$work/host.drive" <<'SCRIPT'
new-game
do game.ClientCanBuyIsland = true
do game.ClientCanBuilding = true
do beginMutiPlay(1)
until 1200 objNetManager.zoZavStatus == 10
print "code " + NetRoomCode()
until 3600 NetMembers() == 2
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
until 900 room == "rmMainMenu"
do beginMutiPlay(2, "CODE")
until 1800 objNetManager.zoZavStatus == 14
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

"$drive" --realtime --data-dir "$work/host" "$work/host.drive" >"$work/host.log" 2>&1 &
host_pid=$!
for _ in $(seq 1 360); do
  grep -q "^code " "$work/host.log" && break
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.5
done
code=$(sed -n 's/^code \([0-9]*\)$/\1/p' "$work/host.log")
[[ -n "$code" ]] || { echo "the host opened no room"; cat "$work/host.log"; exit 1; }
sed "s/CODE/$code/" "$work/client.drive.in" >"$work/client.drive"

status=0
"$drive" --realtime --data-dir "$work/client" "$work/client.drive" >"$work/client.log" 2>&1 &
client_pid=$!
for _ in $(seq 1 480); do
  grep -q "^client stone " "$work/client.log" && break
  kill -0 "$client_pid" 2>/dev/null || break
  sleep 0.5
done
kill "$relay_pid" 2>/dev/null || true
wait "$relay_pid" 2>/dev/null || true
relay_pid=""
if ! wait "$client_pid"; then status=1; fi
if ! wait "$host_pid"; then status=1; fi
host_pid=""
client_pid=""
grep -v "^ALSA\|^AL lib" "$work/host.log" "$work/client.log" || true
[[ $status -eq 0 ]] || { cat "$work/relay.log" 2>/dev/null; exit 1; }
grep -q "^host stone 0 lands 3$" "$work/host.log" || { echo "the host was paid for the partner's rock"; exit 1; }
grep -q "^client stone [1-9]" "$work/client.log"
echo "room $code: the partner stood on the host's island, both saw each other's land and the partner was paid for its rock"
