# Sourced by the two-player scripts: starts "$relay" on free loopback ports with the key $1, sets
# relay_pid and port, and gives the host's and the client's data folders below "$work" an edition that
# points at it.
start_loopback_relay() {
  local key=$1
  for attempt in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 30000))
    "$relay" --bind 127.0.0.1 --port "$port" --http-port "$((port + 1))" --key "$key" >"$work/relay.log" 2>&1 &
    relay_pid=$!
    sleep 0.5
    if kill -0 "$relay_pid" 2>/dev/null; then break; fi
    wait "$relay_pid" 2>/dev/null || true
    relay_pid=""
  done
  [[ -n "$relay_pid" ]] || { echo "no free port for the relay"; cat "$work/relay.log"; exit 1; }
  for side in host client; do
    mkdir -p "$work/$side"
    printf '{"relayAddress": "127.0.0.1", "relayPortUdp": %d, "relayPortHttp": %d, "relayKey": "%s"}\n' \
      "$port" "$((port + 1))" "$key" >"$work/$side/edition.json"
  done
}
