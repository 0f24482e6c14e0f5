#!/usr/bin/env bash
# The developers' tools run from a script in a game, writing into the run's data folder: the content
# report with its pictures, the English file with placeholders for missing texts, the cosmetics' icon
# strip, an enumeration's member by value, the frame-rate log and the probe toward a point. The game
# itself runs the first three from its command line and quits.
set -euo pipefail
drive=$1
shots=${2:-}
game=$(dirname "$drive")/tillwick
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cat >"$work/tools.drive" <<'EOF'
new-game
wait 10
do GetInfo()
do GenerateLanguage()
do CosmeticsGenerate()
expect AsEnum("ItemType", 2) == "Gear" && AsEnum("ItemType", 2, 1) == "ItemType.Gear"
expect AsEnum("ItemType", 9) == "ItemType.undefined (9)"
do create(objRock, objPlayer.x + 14, objPlayer.y)
expect ControllerScan(objPlayer, objPlayer.x + 40, objPlayer.y, objRock) != -4
expect ControllerScan(objPlayer, objPlayer.x - 40, objPlayer.y, objRock) == -4
EOF
for _ in $(seq 299); do echo 'expect FPSUpdate(objPlayer) == 0'; done >>"$work/tools.drive"
echo 'expect FPSUpdate(objPlayer) == 3' >>"$work/tools.drive"
"$drive" --render --data-dir "$work/data" "$work/tools.drive"
info=$work/data/assets/info.txt
head -1 "$info" | grep -qx '> Items'
grep -qx '> Feats' "$info"
grep -qx '> Enemies' "$info"
[ "$(find "$work/data/assets/items" -name '*_2x.png' | wc -l)" -eq 16 ]
[ "$(find "$work/data/assets/structures" -name '*.png' | wc -l)" -eq 11 ]
cmp -s "$work/data/english_new.json" "$(dirname "$drive")/../assets/local/english.json"
[ -s "$work/data/sprCosmeticItemIcons_strip103.png" ]
if [ -n "$shots" ]; then cp "$work/data/sprCosmeticItemIcons_strip103.png" "$shots/"; fi
# From the command line the game opens its window, runs the tool and quits: the report again, in a
# fresh folder. The window needs a display, here a private one.
if command -v Xvfb >/dev/null; then
  rm -rf "$work/data/assets"
  number=$((300 + $$ % 20000))
  Xvfb ":$number" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.05; done
  DISPLAY=":$number" ALSOFT_DRIVERS=null "$game" --data-dir "$work/data" --dev-tool get-info
  head -1 "$info" | grep -qx '> Items'
else
  echo "Xvfb is missing: the game's own command line was not tried"
fi
echo "the report, the placeholder texts, the icon strip, the enumeration names, the frame-rate log and the probe all ran"
