#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Makes the README's screenshot of the family menu on a machine with the Ghostscript fonts
# (fonts-urw-base35 installs each URW family twice, as Type 1 and as OpenType, from two
# foundries, which Qt names "Nimbus Sans [urw]", "Nimbus Sans [UKWN]"): the real program in
# its own X server with the machine's fonts, the menu opened with xdotool, the screen grabbed
# with ImageMagick's import.
# usage: scripts/screenshot-family-menu.sh   (writes docs/screenshot-family-menu-foundries.png)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" != --in-x-server ]]; then
    bash scripts/install-deps.sh docs-ghostscript
    cmake -S . -B build
    cmake --build build -j2 --target typarium
    export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
    exec xvfb-run --auto-servernum --server-args="-screen 0 640x480x24" \
        env QT_QPA_PLATFORM=xcb bash "$0" --in-x-server
fi

build/app/typarium &
program=$!
trap 'kill "$program"' EXIT
window=$(xdotool search --sync --onlyvisible --name '^Typarium$' | head -1)
xdotool windowfocus --sync "$window"
# A little taller than at start, so the open menu stands on the window rather than the bare
# screen.
xdotool windowsize --sync "$window" 600 430

# Chooses Nimbus Sans from the family drop-down at the top of the window (typing in the open
# menu jumps to a family), then opens the menu again.
xdotool mousemove 300 21 click 1 sleep 0.5 type --delay 50 'nimbus sans'
xdotool key Return sleep 0.5 mousemove 300 21 click 1
for _ in $(seq 50); do
    # The menu is a top-level window of the program apart from the main window.
    if xwininfo -root -children | grep '("typarium" "Typarium")' | grep -vq ' 600x430+'; then
        sleep 0.5 # every row drawn
        import -window root -crop 600x430+0+0 docs/screenshot-family-menu-foundries.png
        exit 0
    fi
    sleep 0.1
done
echo "the family menu did not open" >&2
exit 1
