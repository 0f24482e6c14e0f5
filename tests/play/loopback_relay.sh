# Sourced by the two-player scripts once "$drive" and "$relay" are set: makes the work folder "$work",
# the two scripts every player includes there, and the exit trap that ends the relay, a proxy in
# `proxy_pid` if the script starts one, and both players and removes it, and gives the steps every such
# script takes: a relay on loopback, the host's room, the partner joining it, and the wait for both to
# end.
work=$(mktemp -d)
relay_pid=""
proxy_pid=""
host_pid=""
client_pid=""
cleanup() {
  for pid in "$host_pid" "$client_pid" "$proxy_pid" "$relay_pid"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The steps every host and partner script takes, for the scripts in "$work" to include: the host opens
# its room, prints its code and waits for the partner (`include open_room.inc`); the partner waits for
# the title, joins the room by its code and waits until it stands in the host's world
# (`include join_room.inc CODE`).
cat >"$work/open_room.inc" <<'SCRIPT'
do beginMutiPlay(1)
until 1800 objNetManager.zoZavStatus == 10
print "code " + NetRoomCode()
until 3600 NetMembers() == 2
SCRIPT
cat >"$work/join_room.inc" <<'SCRIPT'
until 900 room == "rmMainMenu"
do beginMutiPlay(2, "$1")
until 1800 objNetManager.zoZavStatus == 14
SCRIPT

# Runs the function $2 in the background with a random loopback port as its argument, eight times at
# most, until what it started stays up; sets free_pid and free_port. The function ends in an `exec` of
# the program, so that free_pid is the program's; its output goes to the log $1.
start_on_free_port() {
  local log=$1 starter=$2
  for _ in 1 2 3 4 5 6 7 8; do
    free_port=$((20000 + RANDOM % 30000))
    "$starter" "$free_port" >"$log" 2>&1 &
    free_pid=$!
    sleep 0.5
    kill -0 "$free_pid" 2>/dev/null && return 0
    wait "$free_pid" 2>/dev/null || true
  done
  echo "no free port for $starter"
  cat "$log"
  exit 1
}

# Gives the host's and the client's data folders below "$work" an edition whose game link goes to the
# loopback port $1 and whose room list goes to $2, under the key $3.
write_editions() {
  for side in host client; do
    mkdir -p "$work/$side"
    printf '{"relayAddress": "127.0.0.1", "relayPortUdp": %d, "relayPortHttp": %d, "relayKey": "%s"}\n' \
      "$1" "$2" "$3" >"$work/$side/edition.json"
  done
}

# Starts "$relay" on free loopback ports with the key $1, sets relay_pid and port, and gives both data
# folders an edition that points at it.
start_loopback_relay() {
  relay_key=$1
  relay_on() { exec "$relay" --bind 127.0.0.1 --port "$1" --http-port "$(($1 + 1))" --key "$relay_key"; }
  start_on_free_port "$work/relay.log" relay_on
  relay_pid=$free_pid
  port=$free_port
  write_editions "$port" "$((port + 1))" "$relay_key"
}

# Waits up to $4 half-seconds for a line matching $2 in the log $1, or until the process $3 ends.
wait_for_line() {
  local log=$1 pattern=$2 pid=$3 tries=$4
  for _ in $(seq 1 "$tries"); do
    grep -q "$pattern" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.5
  done
  return 0
}

# Screenshots need the renderer: with a folder $1, every "SHOT FILE" line of "$work/host.drive.in" and
# "$work/client.drive.in" saves the frame there and `options` holds --render; without one the lines go
# and `options` is empty. Writes "$work/host.drive".
shots_or_none() {
  local folder=$1
  options=()
  if [[ -n "$folder" ]]; then
    mkdir -p "$folder"
    options=(--render)
    sed -i "s|^SHOT \(.*\)$|shot $folder/\1|" "$work/host.drive.in" "$work/client.drive.in"
  else
    sed -i "/^SHOT /d" "$work/host.drive.in" "$work/client.drive.in"
  fi
  cp "$work/host.drive.in" "$work/host.drive"
}

# Plays "$work/host.drive" with the drive options given and waits for it to print "code N"; sets
# host_pid and code, and fails when the host opened no room.
start_host() {
  "$drive" "$@" --realtime --data-dir "$work/host" "$work/host.drive" >"$work/host.log" 2>&1 &
  host_pid=$!
  wait_for_line "$work/host.log" "^code " "$host_pid" 360
  code=$(sed -n 's/^code \([0-9]*\)$/\1/p' "$work/host.log")
  [[ -n "$code" ]] || { echo "the host opened no room"; cat "$work/host.log"; exit 1; }
}

# Puts the host's room code in place of every CODE in "$work/client.drive.in" and plays it as the
# partner, with the drive options given; sets client_pid.
start_client() {
  sed "s/CODE/$code/g" "$work/client.drive.in" >"$work/client.drive"
  "$drive" "$@" --realtime --data-dir "$work/client" "$work/client.drive" >"$work/client.log" 2>&1 &
  client_pid=$!
}

# Waits for both players to end, shows their logs, and fails with the relay's log when either failed.
wait_for_players() {
  local status=0
  if ! wait "$client_pid"; then status=1; fi
  client_pid=""
  if ! wait "$host_pid"; then status=1; fi
  host_pid=""
  grep -v "^ALSA\|^AL lib" "$work/host.log" "$work/client.log" || true
  [[ $status -eq 0 ]] || { cat "$work/relay.log" 2>/dev/null; exit 1; }
}
