#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# The real program in a real X server and session bus (CMake's X_SESSION): it ignores
# command-line options, even Qt's own; its window has the class the desktop entry names and an
# icon; closing its window while the colour dialog is open ends it cleanly; and it writes
# nothing into an empty home folder.
# usage: program_session.sh TYPARIUM CLOSE_WINDOW DESKTOP_ENTRY
set -euo pipefail
source "$(dirname "$0")/../support/session.sh"
typarium=$1
close_window=$2
desktop_entry=$3
home=$(mktemp -d)
on_exit "rm -rf '$home'"
# "Choose Color" is found through the accessibility bridge, by its role and name.
start_accessibility_bus

# Were the options read, Qt would draw off screen and load a style sheet file.
HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$typarium" -platform offscreen -stylesheet "$home/none.qss" --help &
program=$!
window=$(x_window Typarium) || give_up "no window on the X display"
pass "the window opened on X, options ignored"

# Desktops match the window to its desktop entry by the class of WM_CLASS (instance, class).
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
startup_wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$wm_class" ] && [ "$wm_class" = "$startup_wm_class" ] \
    || give_up "window class '$wm_class', desktop entry's StartupWMClass '$startup_wm_class'"
pass "the window's class $wm_class is the desktop entry's StartupWMClass"
# _NET_WM_ICON: images of width, height and one ARGB value per pixel; a drawn icon has
# opaque pixels.
xprop -id "$window" -notype 32c _NET_WM_ICON | /usr/bin/python3 -c '
import sys
values = [int(v) for v in sys.stdin.read().partition("=")[2].split(",") if v.strip()]
width, height, pixels = values[0], values[1], values[2:]
assert width >= 16 and height >= 16 and len(pixels) >= width * height
assert any(p >> 24 == 0xff for p in pixels[:width * height])
' || give_up "no drawn window icon"
pass "the window has its icon"

# A click in the middle of the button, wherever the layout puts it.
centre=$(control_centre "$program" "push button" "Choose Color") \
    || give_up "no 'Choose Color' button on the accessibility bus"
read -r x y <<<"$centre"
xdotool mousemove "$x" "$y" click 1
x_window "Choose color" > /dev/null || give_up "the colour dialog did not open"
pass "the colour dialog opened"

# The window manager's close request, as the user's click on the window's close button.
"$close_window" "$window"
program_ended() { ! kill -0 $program 2>/dev/null; }
if ! wait_until 10 program_ended; then
    kill $program
    give_up "still running 10 s after its window was closed"
fi
status=0
wait $program || status=$?
[ $status -eq 0 ] || give_up "ended with status $status"
pass "closing the window during the dialog ended the program with status 0"

written=$(find "$home" -mindepth 1)
[ -z "$written" ] || give_up "wrote into the home folder: $written"
pass "nothing written"
finish
