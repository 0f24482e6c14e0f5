#!/usr/bin/env bash
# One script and one seed give the same output and the same pixels, run after run.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
  printf 'monkey 90\nshot %s/frame.png\nprint "shot"\n' "$work/$run" >"$work/script.drive"
  mkdir -p "$work/$run"
  "$drive" --render --seed 7 "$work/script.drive" >"$work/$run/out.txt"
done
cmp "$work/1/out.txt" "$work/2/out.txt"
cmp "$work/1/frame.png" "$work/2/frame.png"
echo "both runs gave the same output and pixels"
