#!/usr/bin/env bash
# The settings file's annoying-pickaxe switch: a swing of the pickaxe sounds as a swing, and with the
# switch turned on in secretSettings.ini it makes another noise of the game's instead.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
swing() {
  cat >"$work/swing.drive" <<SCRIPT
new-game
wait 30
mouse move 700 360
mouse down left
wait 3
mouse up left
wait 1
expect (SoundPlaying("sndSwing1") || SoundPlaying("sndSwing2") || SoundPlaying("sndSwing3")) == $1
SCRIPT
  "$drive" --seed 5 --data-dir "$work/data" "$work/swing.drive"
}
swing true
grep -q '^annoyingPickaxe = 0' "$work/data/secretSettings.ini"
sed -i 's/^annoyingPickaxe = 0/annoyingPickaxe = 1/' "$work/data/secretSettings.ini"
swing false
