#!/usr/bin/env bash
# The game in a real window on a private display: it opens showing the picture that the drive tool
# renders without a display, takes keys and the mouse, and closing the window ends it cleanly.
set -euo pipefail
game=$1
drive=$2
for tool in Xvfb xdotool xwd compare identify; do
  command -v "$tool" >/dev/null || { echo "$tool is missing; skipped"; exit 0; }
done
work=$(mktemp -d)
number=$((300 + $$ % 20000))
Xvfb ":$number" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; [ -n "${KEEP_PICTURES:-}" ] && cp "$work"/window.xwd "$work"/drive.png /tmp/ 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":$number"
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done
ALSOFT_DRIVERS=null "$game" --seed 7 --data-dir "$work/data" >"$work/log" 2>&1 &
pid=$!
window=$(xdotool search --sync --name '^Tillwick$' | head -n 1)

# The game opens on the publisher's logo, which holds still for a few seconds once it has faded in; the
# window runs on the real clock, so more than one pixel in a hundred different is a different picture.
# A shade a few steps apart counts as the same.
xdotool mousemove --window "$window" 900 500
# A loaded machine draws fewer frames a second, so the window is read once its picture has settled (the
# logo fades in from black): two looks a second apart that differ in less than one pixel in a hundred,
# the second already lit, since a game slow to start shows the same black for more than a second.
lit() { [[ $(identify -format '%[fx:maxima > 0.1]' "xwd:$work/window.xwd" 2>/dev/null) == 1 ]]; }
xwd -silent -id "$window" >"$work/window.xwd"
for _ in $(seq 30); do
  sleep 1
  mv "$work/window.xwd" "$work/before.xwd"
  xwd -silent -id "$window" >"$work/window.xwd"
  changed=$(compare -metric AE "xwd:$work/before.xwd" "xwd:$work/window.xwd" null: 2>&1 || true)
  [[ $changed =~ ^[0-9]+$ ]] && ((changed < 1280 * 720 / 100)) && lit && break
done
printf 'mouse move 900 500\nwait 200\nshot %s\n' "$work/drive.png" >"$work/picture.drive"
env -u DISPLAY ALSOFT_DRIVERS=null "$drive" --seed 7 --render "$work/picture.drive"
differing=$(compare -metric AE -fuzz 5% "xwd:$work/window.xwd" "$work/drive.png" null: 2>&1 || true)
if ! [[ $differing =~ ^[0-9]+$ ]] || ((differing > 1280 * 720 / 100)); then
  echo "the window and the drive tool's picture differ: $differing pixels"
  exit 1
fi
xdotool windowfocus --sync "$window" key w mousemove --window "$window" 200 200 click 1
sleep 0.5
kill -0 "$pid"
# What a window manager sends when the player clicks the close box; there is none on this display.
python3 - "$window" <<'CLOSE'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
display = x11.XOpenDisplay(None)
window = int(sys.argv[1])
event = ClientMessage(type=33, window=window, message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0), format=32)
event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
CLOSE
# A loaded machine may take a while to let the game finish its frame and shut down.
for _ in $(seq 400); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then
  echo "the game did not end when its window was closed"
  kill "$pid"
  exit 1
fi
wait "$pid" || { status=$?; echo "the game ended with status $status:"; cat "$work/log"; exit 1; }
echo "the window opened, took input and closed cleanly"
