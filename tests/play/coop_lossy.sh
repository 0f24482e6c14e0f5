#!/usr/bin/env bash
# Two players over a poor network: every datagram between them and the relay on loopback passes a proxy
# that loses one in ten and holds each back 100 ms. The partner joins with a character of its own slot;
# both play at random for a while (MONKEY_SECONDS, 300 by hand, less in the test run) and then hold the
# same networked things. Then one end goes down (the relay, the partner or the host, by the third
# argument): both saves still load, the partner's world in its slot is as it was before the join, and
# only its character has changed, the level it reached in the host's world included; the save lists
# then show that game first, by the time of its save as a partner.
set -euo pipefail
drive=$1
relay=$2
proxy=$3
kill_what=${4:-relay}
seconds=${MONKEY_SECONDS:-60}
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 730194

# The proxy takes the game link; the room list still goes to the relay itself.
proxy_on() {
  exec "$proxy" --port "$1" --relay-port "$port" --loss 0.1 --delay 100 --seconds $((seconds + 600)) --seed 5
}
start_on_free_port "$work/proxy.log" proxy_on
proxy_pid=$free_pid
proxy_port=$free_port
write_editions "$proxy_port" "$((port + 1))" 730194

# The random play, in bursts of four seconds; what each end has open after it is printed.
monkey() {
  local bursts=$(($1 * 60 / 240))
  for _ in $(seq 1 "$bursts"); do
    echo 'monkey 240'
  done
  echo 'print "after the play: room " + room + ", status " + objNetManager.zoZavStatus + ", dialogs " + count(objCommonDialog)'
}
# What both should hold, printed every half second for a while, so that the two ends' windows meet.
digests() {
  for _ in $(seq 1 40); do
    echo 'print "net " + NetInstances()'
    echo 'wait 30'
  done
}

# The partner's own world, saved before it joins: what must be there after the session.
cat >"$work/own.drive" <<'SCRIPT'
new-game
do GainItem(Item.Wood, 3)
expect SaveGame()
print "own " + count(parObject) + " lands " + LandsOwned() + " wood " + ItemCount(Item.Wood)
SCRIPT
"$drive" --seed 11 --data-dir "$work/client" "$work/own.drive" >"$work/own.log"
own=$(sed -n 's/^own \([0-9]*\) lands \([0-9]*\).*/\1 lands \2/p' "$work/own.log")
[[ -n "$own" ]] || { cat "$work/own.log"; exit 1; }
mkdir -p "$work/before"
cp -r "$work/client/saveData0" "$work/before/"
# A second game of the partner's, saved after the first: the save lists show it first, until the first
# is played as a partner.
cat >"$work/second.drive" <<'SCRIPT'
new-game
expect SaveGame() && game.saveFile == 1
SCRIPT
"$drive" --seed 12 --data-dir "$work/client" "$work/second.drive" >"$work/second.log" || { cat "$work/second.log"; exit 1; }
cat >"$work/order.drive" <<'SCRIPT'
until 900 room == "rmMainMenu"
print "order " + SaveListOrder()
SCRIPT
"$drive" --data-dir "$work/client" "$work/order.drive" >"$work/order.log"
grep -q "^order 1,0$" "$work/order.log" || { echo "before the session: $(cat "$work/order.log")"; exit 1; }

{
  echo 'new-game'
  echo 'include open_room.inc'
  echo 'until 3600 count(objClientPlayer) == 1'
  monkey "$seconds"
  echo 'wait 300'
  digests
  echo 'print "host done"'
  echo 'until 36000 objNetManager.zoZavStatus == 0'
  echo 'expect room == "rmGame" && count(objPlayer) == 1'
  echo 'expect SaveGame()'
  echo 'print "host saved"'
} >"$work/host.drive"
{
  echo 'until 900 room == "rmMainMenu"'
  echo 'do game.saveFile = 0; game.loadedGame = true'
  echo 'do beginMutiPlay(2, "CODE")'
  echo 'until 3600 objNetManager.zoZavStatus == 14 && count(objPlayer) == 1'
  echo 'print "joined"'
  echo 'do GainItem(Item.Stone, 5)'
  echo 'do objPlayer.level = 4'
  monkey "$seconds"
  echo 'wait 300'
  digests
  echo 'print "client done"'
  echo 'expect SaveGame()'
  echo 'print "client saved"'
  echo 'until 36000 objNetManager.zoZavStatus == 0'
} >"$work/client.drive.in"

start_host --seed 21
start_client --seed 22

wait_for() {
  local file=$1 line=$2 limit=$3
  for _ in $(seq 1 $((limit * 2))); do
    grep -q "^$line" "$file" && return 0
    sleep 0.5
  done
  echo "no \"$line\" in $file"
  grep -v "^net " "$file" || true
  return 1
}
wait_for "$work/host.log" "host done" $((seconds + 240))
wait_for "$work/client.log" "client saved" 240

# One list that both ends printed: the same networked things, ids and all.
grep '^net ' "$work/host.log" | sort -u >"$work/host.net"
grep '^net ' "$work/client.log" | sort -u >"$work/client.net"
if ! comm -12 "$work/host.net" "$work/client.net" | grep -q .; then
  echo "the two ends never held the same networked things"
  diff <(tail -1 "$work/host.net" | tr ' ' '\n') <(tail -1 "$work/client.net" | tr ' ' '\n') | head -40 || true
  exit 1
fi
things=$(($(comm -12 "$work/host.net" "$work/client.net" | head -1 | wc -w) - 1))

status=0
case "$kill_what" in
  relay)
    kill "$relay_pid"
    wait "$relay_pid" 2>/dev/null || true
    relay_pid=""
    wait "$host_pid" || status=1
    wait "$client_pid" || status=1
    ;;
  client)
    kill -9 "$client_pid"
    wait "$client_pid" 2>/dev/null || true
    # The host, alone again, stops hosting once it leaves; here it leaves by the relay going down.
    sleep 2
    kill "$relay_pid"
    wait "$relay_pid" 2>/dev/null || true
    relay_pid=""
    wait "$host_pid" || status=1
    ;;
  host)
    kill -9 "$host_pid"
    wait "$host_pid" 2>/dev/null || true
    wait "$client_pid" || status=1
    ;;
esac
host_pid=""
client_pid=""
[[ $status -eq 0 ]] || { grep -v "^net " "$work/host.log" "$work/client.log" | grep -v "^ALSA\|^AL lib"; exit 1; }

# Both slots load. The partner's world is the one it saved on its own; its character kept the stone.
cat >"$work/check.drive" <<'SCRIPT'
continue 0
print "own " + count(parObject) + " lands " + LandsOwned() + " wood " + ItemCount(Item.Wood) + " stone " + ItemCount(Item.Stone)
print "level " + objPlayer.level
SCRIPT
"$drive" --data-dir "$work/client" "$work/order.drive" >"$work/order.log"
grep -q "^order 0,1$" "$work/order.log" ||
  { echo "the game played as a partner is not first in the save lists: $(cat "$work/order.log")"; exit 1; }
"$drive" --seed 11 --data-dir "$work/client" "$work/check.drive" >"$work/client_after.log"
"$drive" --seed 11 --data-dir "$work/host" "$work/check.drive" >"$work/host_after.log"
grep -q "^own $own wood 3 stone 5$" "$work/client_after.log" ||
  { echo "the partner's slot changed: before $own, after: $(cat "$work/client_after.log")"; exit 1; }
# The level gained in the host's world is the character's, and came home with it.
level=$(sed -n 's/^level \([0-9]*\)$/\1/p' "$work/client_after.log")
((${level:-0} >= 4)) || { echo "the partner came home at level ${level:-none}"; exit 1; }
diff -r -q -x Data.cin "$work/before/saveData0" "$work/client/saveData0" ||
  { echo "the partner's zone files changed"; exit 1; }
grep -q "^own " "$work/host_after.log"
kill "$proxy_pid"
wait "$proxy_pid" 2>/dev/null || true
proxy_pid=""
echo "through $(sed -n 's/^passed \([0-9]*\) lost \([0-9]*\)/\1 datagrams passed and \2 lost/p' "$work/proxy.log" || true)" \
  "and ${seconds}s of random play both held the same $things networked things; with the $kill_what gone both" \
  "saves load and the partner's world is as it left it"
