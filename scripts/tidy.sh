#!/usr/bin/env bash
# Runs clang-tidy's bug-finding checks (.clang-tidy) over the game's sources.
#
#   scripts/tidy.sh [REGEX...]     e.g. scripts/tidy.sh src/net/ src/world/hud.cpp
#
# With no REGEX every file under src/ is checked; otherwise the files whose path matches one of them.
# It needs a configured and built release tree (build/, for the generated asset headers). The build's
# compile database carries gcc's precompiled-header flags, which clang cannot read, so a copy without
# them goes to build/tidy/. Exits with 1 when a check reports anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TIDY_BUILD:-$root/build}
source "$root/scripts/packages.sh"
install_missing clang-tidy

if [[ ! -f $build/compile_commands.json ]]; then
  echo "No $build/compile_commands.json: run 'cmake --preset release && cmake --build --preset release' first." >&2
  exit 2
fi

mkdir -p "$build/tidy"
python3 - "$build/compile_commands.json" "$build/tidy/compile_commands.json" "$root/src/" <<'EOF'
import json, re, sys
source, target, src = sys.argv[1:4]
entries = []
for entry in json.load(open(source)):
    if not entry["file"].startswith(src):
        continue
    command = entry["command"]
    command = re.sub(r"\s-include\s+\S*cmake_pch\.hxx", "", command)
    command = re.sub(r"\s-(Winvalid-pch|fpch-preprocess)(?=\s)", "", command)
    command = command.replace(" -c ", " -Wno-unknown-warning-option -c ", 1)
    entries.append(dict(entry, command=command))
json.dump(entries, open(target, "w"), indent=1)
EOF

files=("$@")
((${#files[@]})) || files=("$root/src/")
log="$build/tidy/findings.txt"
run-clang-tidy -quiet -j "${TIDY_JOBS:-3}" -p "$build/tidy" "${files[@]}" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >"$log" || true
if grep -E '(^|: )(warning|error): ' "$log"; then
  echo "clang-tidy found the above (whole output in $log)." >&2
  exit 1
fi
echo "clang-tidy: no findings."
