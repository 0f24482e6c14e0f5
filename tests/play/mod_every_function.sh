#!/usr/bin/env bash
# Every function that the game offers to mods, called by a mod in the running game with wrong, stale and
# extreme arguments, at every count of arguments that compiles: on the title screen and again in a game.
# Each call ends or fails on its own; the game goes on and nothing crashes. The list of functions is the
# one that the game itself writes into "api.vexl", so a function added later is called too.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/mods/fuzz"
: >"$work/data/api.vexl"
printf 'until 900 room == "rmMainMenu"\n' >"$work/listing.drive"
"$drive" --data-dir "$work/data" "$work/listing.drive"
grep -qE '^:*[A-Za-z_][A-Za-z0-9_]*\(' "$work/data/api.vexl"

# One mod function per call; a stale instance, a stale map and a list of the mod's stand among the values.
awk '
  BEGIN {
    n = split("undefined|-1|0|1e308|-1e308|0.5|-0.5|100000|2147483648|\"\"|\"../../etc/passwd\"|[]|" \
              "[\"wrapper\", \"Tillwick\", \"Trace\"]|[\"wrapper\", \"Nobody\", 700000]|list|staleMap|" \
              "staleInst|true|\"x\"", values, "|")
    print "global staleInst = -1;\nglobal staleMap = -1;\nglobal list = -1;\nglobal next = 0;\nglobal count = 0;\nglobal armed = false;"
  }
  /^:*[A-Za-z_][A-Za-z0-9_]*\(.*\)$/ {
    line = $0
    sub(/^:*/, "", line)
    name = substr(line, 1, index(line, "(") - 1)
    inner = substr(line, index(line, "(") + 1)
    sub(/\)$/, "", inner)
    params = (inner ~ /^ *$/) ? 0 : split(inner, parts, ", ")
    least = params
    rest = 0
    for (p = 1; p <= params; ++p) {
      head = parts[p]
      if (index(head, ":")) head = substr(head, 1, index(head, ":") - 1)
      if (index(parts[p], "...")) rest = 1
      if (index(head, "?") || index(parts[p], "...")) { least = p - 1; break }
    }
    most = rest ? params + 1 : params
    for (c = least; c <= most; ++c) {
      for (v = 1; v <= n; ++v) {
        args = ""
        for (i = 0; i < c; ++i) args = args (i ? ", " : "") values[(v + i - 1) % n + 1]
        printf "function T%d() { return %s(%s); }\n", calls++, name, args
      }
    }
  }
  END {
    print "function Main() {"
    print "  staleInst = ModObjectSpawnPersistent(0, 0, 0);"
    print "  instance_destroy(staleInst);"
    print "  staleMap = map_create();"
    print "  map_destroy(staleMap);"
    print "  list = list_create();"
    printf "  count = %d;\n", calls
    print "  CommandCreate(\"fuzz\", 0, ScriptWrap(Arm));\n}"
    print "function Arm(args) {\n  armed = true;\n  next = 0;\n}"
    print "// A batch a frame, each call a mod call of its own, so that a failing one ends only itself."
    print "function OnStep() {"
    print "  for (var i = 0; armed && i < 40 && next < count; i++) {"
    print "    ScriptCall(ScriptWrap(\"T\" + string(next)));"
    print "    next++;"
    print "    if (next == count) Trace(\"Every offered function called\");"
    print "  }"
    print "}"
  }
' "$work/data/api.vexl" >"$work/data/mods/fuzz/main.vexl"
echo '{"name": "Fuzz", "author": "Tess", "targetAPIVersion": "1.0.1", "dependencies": []}' \
  >"$work/data/mods/fuzz/modConfig.json"
echo '{"loadOrder": ["mods/fuzz"]}' >"$work/data/mods/settings.json"
calls=$(grep -c '^function T' "$work/data/mods/fuzz/main.vexl")
[ "$calls" -gt 1000 ]
frames=$((calls / 40 + 60))
# The calls may leave the game unplayable (a mod can close its menus or stop its world), so the title and
# the game each have a launch of their own; the console's /fuzz starts the calls.
fuzz="key tap T
wait 2
type /fuzz
wait 2
key tap Enter
wait $frames"
printf 'until 900 room == "rmMainMenu" && ModsActive() == 1\n%s\n' "$fuzz" >"$work/title.drive"
printf 'new-game\nexpect ModsActive() == 1\n%s\n' "$fuzz" >"$work/game.drive"
for place in title game; do
  "$drive" --data-dir "$work/data" "$work/$place.drive"
  grep -q 'Every offered function called' "$work/data/mods/log.txt"
  grep -q 'Execution error' "$work/data/mods/log.txt"
done
echo "$calls calls of the offered functions ended or failed one by one, on the title and in a game"
