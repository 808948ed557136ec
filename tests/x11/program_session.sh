#!/usr/bin/env bash
# The real program in a real X server (run under xvfb-run): it ignores command-line options,
# even Qt's own; its window has the class the desktop entry names and an icon; closing its
# window while the colour dialog is open ends it cleanly; and it writes nothing into an empty
# home folder.
# usage: program_session.sh TYPARIUM CLOSE_WINDOW DESKTOP_ENTRY
set -euo pipefail
typarium=$1
close_window=$2
desktop_entry=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Were the options read, Qt would draw off screen and load a style sheet file.
HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
    "$typarium" -platform offscreen -stylesheet "$home/none.qss" --help &
program=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Typarium$' | head -1) \
    || fail "no window on the X display"
echo "PASS: the window opened on X, options ignored"

# Desktops match the window to its desktop entry by the class of WM_CLASS (instance, class).
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
startup_wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$wm_class" ] && [ "$wm_class" = "$startup_wm_class" ] \
    || fail "window class '$wm_class', desktop entry's StartupWMClass '$startup_wm_class'"
echo "PASS: the window's class $wm_class is the desktop entry's StartupWMClass"
# _NET_WM_ICON: images of width, height and one ARGB value per pixel; a drawn icon has
# opaque pixels.
xprop -id "$window" -notype 32c _NET_WM_ICON | /usr/bin/python3 -c '
import sys
values = [int(v) for v in sys.stdin.read().partition("=")[2].split(",") if v.strip()]
width, height, pixels = values[0], values[1], values[2:]
assert width >= 16 and height >= 16 and len(pixels) >= width * height
assert any(p >> 24 == 0xff for p in pixels[:width * height])
' || fail "no drawn window icon"
echo "PASS: the window has its icon"

# Keys go to the window under the pointer (no window manager here). No control has the focus
# before the first Tab; the fourth reaches "Choose Color".
xdotool mousemove --sync --window "$window" 300 380 key Tab Tab Tab Tab space
timeout 20 xdotool search --sync --onlyvisible --name '^Choose color$' > /dev/null \
    || fail "the colour dialog did not open"
echo "PASS: the colour dialog opened"

# The window manager's close request, as the user's click on the window's close button.
"$close_window" "$window"
for _ in $(seq 100); do
    kill -0 $program 2>/dev/null || break
    sleep 0.1
done
if kill -0 $program 2>/dev/null; then
    kill $program
    fail "still running 10 s after its window was closed"
fi
status=0
wait $program || status=$?
[ $status -eq 0 ] || fail "ended with status $status"
echo "PASS: closing the window during the dialog ended the program with status 0"

written=$(find "$home" -mindepth 1)
[ -z "$written" ] || fail "wrote into the home folder: $written"
echo "PASS: nothing written"
echo "6 passed, 0 failed"
