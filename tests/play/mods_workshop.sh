#!/usr/bin/env bash
# A mod subscribed to in the store's workshop: its install folder lies outside the data folder and is
# named in "workshop.json". The mods screen lists it after the "mods" folder's own mod; switched on and
# compiled it loads, and the load order keeps it by its install folder.
set -euo pipefail
drive=$1
shots=${2:-}
source "$(dirname "$0")/mod_work.sh" hollow
mkdir -p "$work/store"
cp -r "$here/mods/tidings" "$work/store/2291"
printf '{"subscribed": [null, "%s"]}\n' "$work/store/2291" >"$work/data/workshop.json"
{
  echo 'until 900 room == "rmMainMenu"'
  echo 'wait 60'
  open_mods_screen
  shot workshop_listed.png
  # The second row's toggle: the workshop item, after the "mods" folder's Hollow.
  echo 'mouse move 769 165'
  echo 'wait 4'
  echo 'mouse click left'
  echo 'wait 10'
  compile_mods
  shot workshop_on.png
} >"$work/first.drive"
"$drive" --render --data-dir "$work/data" "$work/first.drive"
grep -q "\"$work/store/2291\"" "$work/data/mods/settings.json"
! grep -q '"mods/hollow"' "$work/data/mods/settings.json"
grep -q 'Found an inactive mod: Tidings' "$work/data/mods/log.txt"
grep -q 'Tidings is ready' "$work/data/mods/log.txt"
echo "a workshop item was listed after the mods folder, switched on, compiled and loaded from its install folder"
