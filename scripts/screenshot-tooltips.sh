#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Makes the README's tooltip screenshots: the real program in its own X server, driven with
# xdotool, the screen grabbed with ImageMagick's import. Uses the machine's fonts (the DejaVu
# families the build installs).
# usage: scripts/screenshot-tooltips.sh   (writes docs/screenshot-tooltip-*.png)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" != --in-x-server ]]; then
    bash scripts/install-deps.sh docs
    cmake -S . -B build
    cmake --build build -j2 --target typarium
    export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
    exec xvfb-run --auto-servernum --server-args="-screen 0 800x500x24" \
        dbus-run-session -- env QT_QPA_PLATFORM=xcb bash "$0" --in-x-server
fi

build/app/typarium &
program=$!
trap 'kill "$program"' EXIT
window=$(xdotool search --sync --name '^Typarium$' | head -1)
# Without a window manager the window is activated by hand; Qt shows tooltips in the active
# window only.
xdotool windowfocus --sync "$window"

# Rests the mouse on x, y until a tooltip window has appeared, then grabs the screen into $1.
grab_tooltip() {
    local file=$1 x=$2 y=$3
    xdotool mousemove $((x - 10)) "$y" sleep 0.1 mousemove "$x" "$y"
    for _ in $(seq 50); do
        # The tooltip is a second shown window of the program's class, beside the main window
        # (the drop-down's closed menu is one too, but hidden).
        if xdotool search --onlyvisible --class '^Typarium$' | grep -vqx "$window"; then
            sleep 0.3 # its fade-in
            import -window root -crop 800x420+0+0 "$file"
            xdotool mousemove 590 300
            return
        fi
        sleep 0.1
    done
    echo "no tooltip appeared for $file" >&2
    exit 1
}

# Some characters missing: DejaVu Serif has no snowman, heart or Hebrew letters.
xdotool mousemove 300 21 click 1 sleep 0.5 type --delay 50 'DejaVu Serif'
xdotool key Return
xdotool mousemove 300 107 click 1 sleep 0.2 type --delay 50 'Snow ☃ and ❤ שלום'
grab_tooltip docs/screenshot-tooltip-sample.png 300 157
# Dark mode: the contrast of the sample's white text on #333333.
xdotool mousemove 50 379 click 1
grab_tooltip docs/screenshot-tooltip-contrast.png 300 208
