#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Makes the screenshots of the Windows program: typarium.exe under Wine, in a fresh Wine prefix
# on its own X server, light and dark at 100 % and dark at 150 %, grabbed with ImageMagick's
# import. Wine draws no title bar without a window manager, so the pictures show the window's
# inside. Uses the machine's fonts, which Wine lists through fontconfig.
# usage: scripts/screenshot-windows.sh [BUILD_DIR]   (default: build-windows; the exe must be
#        built there by scripts/build-windows.sh)    writes docs/screenshot-windows-*.png
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == --in-x-server ]]; then
    exe=$2 dpi=$3 mode=$4 file=$5
    factor_x100=$((dpi * 100 / 96))
    for key in 'HKCU\Control Panel\Desktop' 'HKCU\Software\Wine\Fonts'; do
        /usr/lib/wine/wine64 reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f > /dev/null
    done
    /usr/lib/wine/wineserver -w
    /usr/lib/wine/wine64 "$exe" 2> /dev/null &
    window=$(xdotool search --sync --onlyvisible --name '^Typarium$' | head -1)
    xdotool windowfocus --sync "$window"
    if [[ $mode == dark ]]; then
        # Dark Mode sits at the bottom left: 50, 379 in a 600x400 window.
        xdotool mousemove --window "$window" $((50 * factor_x100 / 100)) \
            $((379 * factor_x100 / 100)) click 1
    fi
    xdotool mousemove 0 0 # no control hovered
    sleep 2
    import -window "$window" "$file"
    xdotool key alt+F4
    /usr/lib/wine/wineserver -w
    exit 0
fi

bash scripts/install-deps.sh docs-windows
build_dir=$(realpath -m "${1:-build-windows}")
exe=$build_dir/typarium.exe
[[ -f $exe ]] || { echo "no $exe: build it with scripts/build-windows.sh first" >&2; exit 1; }
prefix=$(mktemp -d)
trap 'WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2> /dev/null || true; rm -rf "$prefix"' EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb-run --auto-servernum /usr/lib/wine/wine64 wineboot --init > /dev/null 2>&1
/usr/lib/wine/wineserver -w
for shot in "96 light docs/screenshot-windows-light.png" "96 dark docs/screenshot-windows-dark.png" \
    "144 dark docs/screenshot-windows-dark-150.png"; do
    read -r dpi mode file <<< "$shot"
    xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
        bash "$0" --in-x-server "$exe" "$dpi" "$mode" "$file"
    echo "$file"
done
