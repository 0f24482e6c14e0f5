#!/usr/bin/env bash
# Every row of the title's settings screen, changed as a player would, takes effect at once and is
# still so when the game starts again: the screen writes them as it closes. On a desktop by the mouse,
# closed by Escape; on a phone by finger, signed in first and closed by its Close button.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The pointer of the pass: "mouse" on the desktop, "touch" on the phone.
how=mouse
# A press at X Y and its release; the mouse rests there first for the frames given (the title's buttons
# take no click in the frames after the pointer arrives).
press() {
  if [[ $how == mouse ]]; then
    printf 'mouse move %s %s\nwait %s\nmouse click left\nwait 2\n' "$1" "$2" "${3:-0}"
  else
    printf 'touch 0 down %s %s\nwait 1\ntouch 0 up %s %s\nwait 2\n' "$1" "$2" "$1" "$2"
  fi
}
# A press on each point given, with a moment between: a tab, then its rows.
clicks() {
  for point in "$@"; do press $point; done
}
# A knob on the row at Y held at X1 and let go at X2.
drag() {
  if [[ $how == mouse ]]; then
    printf 'mouse move %s %s\nmouse down left\nwait 1\nmouse move %s %s\nwait 2\nmouse up left\nwait 2\n' \
      "$1" "$3" "$2" "$3"
  else
    printf 'touch 0 down %s %s\nwait 1\ntouch 0 move %s %s\nwait 2\ntouch 0 up %s %s\nwait 2\n' \
      "$1" "$3" "$2" "$3" "$2" "$3"
  fi
}
# The phone's login, ticked and signed in; a desktop goes straight to the title.
login() {
  if [[ $how == touch ]]; then
    echo 'until 2000 room == "rmZeploLogin"'
    echo 'wait 30'
    press 266 546
    press 640 465
  fi
}
change() {
  login
  cat <<'DRIVE'
until 900 room == "rmMainMenu"
wait 60
DRIVE
  press 1215 118 10
  cat <<'DRIVE'
wait 40
expect count(objMobileSettingMenuContrl) == 1
expect OptionsGet(8) == "yes" && OptionsGet(18) && OptionsGet(11) == 75 && OptionsGet(4) == 0.25
expect OptionsGet(3) == 0.5 && OptionsGet(17) && OptionsGet(16) && OptionsGet(12) && OptionsGet(15)
expect OptionsGet(14) && OptionsGet(13) && OptionsGet(10) == "yes" && !OptionsGet(24)
# Game: item notices and weather off, the zoom knob dragged to the left end.
DRIVE
  clicks "977 130" "977 198"
  drag 931 300 301
  cat <<'DRIVE'
expect OptionsGet(8) == "no" && !OptionsGet(18) && OptionsGet(11) == 0
# Sound: music to the right end, sound to three quarters.
DRIVE
  clicks "193 141"
  drag 577 1200 165
  drag 754 931 281
  cat <<'DRIVE'
expect OptionsGet(4) == 1 && OptionsGet(3) > 0.7 && OptionsGet(3) < 0.8
# Display: camera pan and bouncy motion off.
DRIVE
  clicks "193 195" "977 130" "977 198"
  echo 'expect !OptionsGet(17) && !OptionsGet(16)'
  echo '# Screen: flashes, floating, XP pop-ups, shake and area circles off.'
  clicks "193 248" "977 130" "977 198" "977 266" "977 334" "977 402"
  echo 'expect !OptionsGet(12) && !OptionsGet(15) && !OptionsGet(14) && !OptionsGet(13) && OptionsGet(10) == "no"'
  echo '# Controls: the fixed stick on.'
  clicks "193 301" "977 130"
  echo 'expect OptionsGet(24)'
  if [[ $how == mouse ]]; then echo 'key tap Escape'; else press 193 622; fi
  cat <<'DRIVE'
wait 30
expect count(objMobileSettingMenuContrl) == 0
DRIVE
}
check() {
  cat <<'DRIVE'
until 2000 room == "rmMainMenu"
expect OptionsGet(8) == "no" && !OptionsGet(18) && OptionsGet(11) == 0 && OptionsGet(4) == 1
expect OptionsGet(3) > 0.7 && OptionsGet(3) < 0.8 && !OptionsGet(17) && !OptionsGet(16) && !OptionsGet(12)
expect !OptionsGet(15) && !OptionsGet(14) && !OptionsGet(13) && OptionsGet(10) == "no" && OptionsGet(24)
DRIVE
}
for pass in mouse:linux touch:android; do
  how=${pass%%:*}
  platform=${pass#*:}
  change >"$work/change.drive"
  check >"$work/check.drive"
  "$drive" --platform "$platform" --data-dir "$work/$how" "$work/change.drive"
  "$drive" --platform "$platform" --data-dir "$work/$how" "$work/check.drive"
  echo "the title's settings survived the restart ($how on $platform)"
done
