#!/usr/bin/env bash
# Random input from a new game on a desktop (keys and mouse), a phone (fingers) and a console (its pad
# and touch screen): the game neither crashes nor logs an error, every save made on the way reads back,
# and the last one is continued.
set -euo pipefail
drive=$1
frames=${2:-3000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(dirname "$(readlink -f "$0")")
seed=1
for platform in linux android switch; do
  {
    [[ $platform == switch ]] && echo "pad connect 0"
    cat "$here/../monkey/early.drive"
    echo "monkey $frames"
    echo 'expect MonkeySaves() >= 1'
    echo 'print "saves " + MonkeySaves()'
  } >"$work/$platform.drive"
  said=$("$drive" --platform "$platform" --seed "$seed" --data-dir "$work/$platform" "$work/$platform.drive")
  echo "$platform: $said"
  seed=$((seed + 1))
done
