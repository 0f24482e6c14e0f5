# Sourced by the mod scripts once "$shots" is set (empty for none), with the name of one of the mods in
# this folder's mods/: makes the work folder "$work", removed at exit, whose data folder holds that mod;
# `here` is this folder, and `shot FILE` prints the drive line that saves the frame under "$shots", or
# nothing when no screenshots are asked for.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/mods"
cp -r "$here/mods/$1" "$work/data/mods/$1"
shot() { [ -n "$shots" ] && echo "shot $shots/$1" || true; }
# Drive lines: from the title, the Mods button opens the mods screen.
open_mods_screen() {
  echo 'mouse move 1090 607'
  echo 'wait 10'
  echo 'mouse click left'
  echo 'wait 40'
  echo 'expect count(uiModding) == 1'
}
# Drive lines: the mods screen's Compile loads the mods switched on.
compile_mods() {
  echo 'mouse over ui compileButton'
  echo 'wait 4'
  echo 'mouse click left'
  echo 'until 120 ModsActive() == 1'
  echo 'wait 20'
}
