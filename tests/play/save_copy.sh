#!/usr/bin/env bash
# On Android a press on the game mode of a row of the save list puts that slot on the clipboard as one
# line (its main file and its main island, base64, with "|++|" between); a press on its level copies
# nothing, and on a desktop the mode copies nothing either.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for platform in android linux; do
  data="$work/$platform"
  printf 'new-game\nexpect SaveGame()\n' >"$work/save.drive"
  "$drive" --platform "$platform" --seed 4 --data-dir "$data" "$work/save.drive"
  if [[ $platform == android ]]; then want='Clipboard() == SlotText(0) && SlotText(0) != ""'; else want='Clipboard() == ""'; fi
  cat >"$work/copy.drive" <<SCRIPT
until 3000 room == "rmMainMenu"
wait 120
mouse move 225 275
wait 10
mouse click left
until 120 count(uiSaveSelect) == 1
wait 60
mouse over ui level
wait 10
mouse click left
wait 5
expect Clipboard() == ""
mouse over ui label
wait 10
mouse click left
wait 5
expect $want
expect count(uiSaveSelect) == 1 && room == "rmMainMenu"
SCRIPT
  "$drive" --platform "$platform" --seed 5 --data-dir "$data" "$work/copy.drive"
  echo "$platform: the save list's mode label copied as it should"
done
