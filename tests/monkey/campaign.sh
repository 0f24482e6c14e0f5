#!/usr/bin/env bash
# Monkey runs from the arranged games of this folder, over seeds and platforms, three at a time:
#   campaign.sh DRIVE OUT FRAMES SEEDS "GAMES" "PLATFORMS"
# e.g. campaign.sh build-sanitize/bin/tillwick-drive /tmp/monkey 20000 "1 2" "early late" "linux ps4"
# Each run arranges its game, plays FRAMES frames of monkey input (every save it makes read back, the
# last one continued), and must end cleanly: no crash, error, leak or hang. OUT/summary.txt holds a
# line a run: game, platform, seed, frames, seconds, frames per second, saves and the outcome.
set -uo pipefail
drive=$(readlink -f "$1")
out=$(readlink -m "$2")
frames=$3
seeds=$4
games=$5
platforms=$6
here=$(dirname "$(readlink -f "$0")")
mkdir -p "$out"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../../tools/sanitize/lsan.supp:print_suppressions=0}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

run() {
  local game=$1 platform=$2 seed=$3
  local name="$game-$platform-$seed"
  local dir="$out/$name"
  rm -rf "$dir"
  mkdir -p "$dir"
  local arrange=$here/$game.drive
  # A game arranged by keyboard and mouse is made on a desktop and continued on the other platforms.
  local desktop=0
  case $platform in linux | windows | macos) desktop=1 ;; esac
  if ((!desktop)) && grep -q '^# arranged by keyboard and mouse' "$arrange"; then
    if ! "$drive" --platform linux --seed "$seed" --data-dir "$dir/data" "$arrange" >"$dir/arranged.txt" 2>&1; then
      echo "$name arranging failed: $(tail -n 1 "$dir/arranged.txt")" | tee -a "$out/summary.txt"
      return
    fi
    arrange=$dir/continue.drive
    echo "continue 0" >"$arrange"
  fi
  {
    # A console is played with its pad in hand.
    case $platform in switch | ps4 | xboxone) echo "pad connect 0" ;; esac
    cat "$arrange"
    echo 'print "before " + FramesRun()'
    echo "monkey $frames"
    echo 'print "saves " + MonkeySaves()'
    echo 'print "after " + FramesRun()'
    echo 'print "quit " + QuitAsked()'
  } >"$dir/script.drive"
  local start end status
  start=$(date +%s.%N)
  # A hang is a run that goes on far longer than its frames need: twenty frames a second at the least.
  timeout "${MONKEY_TIMEOUT:-$((300 + frames / 20))}" "$drive" --platform "$platform" --seed "$seed" --data-dir "$dir/data" \
    "$dir/script.drive" >"$dir/out.txt" 2>"$dir/err.txt"
  status=$?
  end=$(date +%s.%N)
  local saves outcome outcome_note
  saves=$(sed -n 's/^saves //p' "$dir/out.txt")
  # The frames the monkey played: fewer when it found the way to quit the game.
  local before after played
  before=$(sed -n 's/^before //p' "$dir/out.txt")
  after=$(sed -n 's/^after //p' "$dir/out.txt")
  played=$frames
  [[ -n $before && -n $after ]] && played=$((after - before))
  grep -q '^quit true' "$dir/out.txt" && outcome_note=" (quit)" || outcome_note=""
  case $status in
    0) outcome=ok$outcome_note ;;
    124) outcome=hang ;;
    *) outcome="failed($status): $(grep -m1 -E 'ERROR|line [0-9]+:|runtime error' "$dir/err.txt")" ;;
  esac
  awk -v n="$name" -v f="$played" -v s="$start" -v e="$end" -v sv="${saves:-?}" -v o="$outcome" \
    'BEGIN { printf "%s %d frames %.0f s %.1f fps saves %s %s\n", n, f, e - s, f / (e - s), sv, o }' |
    tee -a "$out/summary.txt"
}
export -f run
export drive out frames here

for game in $games; do
  for platform in $platforms; do
    for seed in $seeds; do echo "$game $platform $seed"; done
  done
done | xargs -P "${MONKEY_JOBS:-3}" -L 1 bash -c 'run $0 $1 $2'
