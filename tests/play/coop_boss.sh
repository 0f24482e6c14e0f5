#!/usr/bin/env bash
# A partner's blows and a boss's crystals over a relay on loopback. The host sets up a training dummy
# and the partner strikes it with the pickaxe: the host's dummy leans and shows the partner's damage,
# though the dummy's ten thousand hit points travel rounded. Then the host calls up the toxic guardian,
# which lays its ring of crystals: the host alone lays it and it reaches the partner once, so the
# partner sees no second ring of its own. With a third argument, a folder, both players take
# screenshots there.
set -euo pipefail
drive=$1
relay=$2
shots=${3:-}
source "$(dirname "$0")/loopback_relay.sh"
start_loopback_relay 731559

cat >"$work/host.drive.in" <<'SCRIPT'
new-game
do { objPlayer.invulFrames = 1000000; objPlayer.hpMax = 40; objPlayer.hp = 40; }
include open_room.inc
until 3600 count(objClientPlayer) == 1
wait 120
# Arrange: a dummy set up beside the partner.
do create(objDummy, objClientPlayer.x + 48, objClientPlayer.y + 16)
until 3600 objDummy.hurtTime > 0
expect objDummy.hurtAngle != 0
print "host dummy at " + objDummy.hp
SHOT host_dummy.png
wait 120
# Arrange: the guardian called up away from both; once it stands idle it starts its ring.
do create(objToxicGuardian, objClientPlayer.x + 40, objClientPlayer.y - 100)
until 600 objToxicGuardian.logicState == 0
do { objToxicGuardian.logicState = 4; objToxicGuardian.logicTick = 0; }
until 120 countAll(objToxicCrystal) >= 8
print "host crystals " + countAll(objToxicCrystal)
# The partner counts its crystals meanwhile.
wait 600
SCRIPT

cat >"$work/client.drive.in" <<'SCRIPT'
include join_room.inc CODE
do { objPlayer.invulFrames = 1000000; objPlayer.hpMax = 40; objPlayer.hp = 40; }
until 3600 countAll(objDummy) == 1
wait 30
walk objDummy
mouse over objDummy
wait 5
mouse down left
wait 40
mouse up left
SHOT client_dummy.png
print "client struck for " + objPlayer.dmg
until 6000 count(objToxicGuardian) == 1 && objToxicGuardian.logicState == 4
until 120 countAll(objToxicCrystal) >= 8
wait 30
SHOT client_ring.png
print "client crystals " + countAll(objToxicCrystal)
SCRIPT

shots_or_none "$shots"
start_host "${options[@]}"
start_client "${options[@]}"
wait_for_players
line() { sed -n "s/^$2//p" "$work/$1.log"; }
[[ "$(line client "client struck for ")" == 1 ]] || { echo "the partner struck for $(line client "client struck for ")"; exit 1; }
# The partner's one point shows on the host's dummy, which then stands at its rest again.
[[ "$(line host "host dummy at ")" == 10000 ]] || { echo "host dummy at $(line host "host dummy at ")"; exit 1; }
# Eight in the ring and at most the four thrown before it: a partner's own ring would double them.
host_crystals=$(line host "host crystals ")
client_crystals=$(line client "client crystals ")
((${host_crystals:?} >= 8 && ${client_crystals:?} >= 8 && client_crystals <= 12)) ||
  { echo "crystals: host $host_crystals, partner $client_crystals"; exit 1; }
echo "room $code: the partner's blow leaned the host's dummy, and the guardian's ring lay once on both machines"
