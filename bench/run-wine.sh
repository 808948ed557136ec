#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# The Windows program under Wine: start-up and one Down step among 500 and 5,000 families,
# which GDI lists at every press. Built with the Windows Qt of scripts/build-windows.sh (built
# first if it is not in its cache yet), in its own Wine prefix and X server. These are Wine's
# figures: Wine's GDI, on this machine, not Windows'.
# usage: run-wine.sh          (bench/run.sh runs it after the Linux benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
windows_build=$PWD/build-windows-bench
bash scripts/build-windows.sh "$windows_build" > /dev/null
cmake -DTYPARIUM_BENCH=ON "$windows_build" > /dev/null
cmake --build "$windows_build" -j"$(nproc)" --target wine_bench > /dev/null
wine_work=$(mktemp -d)
trap 'WINEPREFIX=$wine_work/prefix /usr/lib/wine/wineserver -k 2> /dev/null || true; rm -rf "$wine_work"' EXIT
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' > "$wine_work/no-host-fonts.conf"
export WINEPREFIX=$wine_work/prefix FONTCONFIG_FILE=$wine_work/no-host-fonts.conf \
    WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb-run --auto-servernum /usr/lib/wine/wine64 wineboot --init > /dev/null 2>&1
/usr/lib/wine/wineserver -w
# The prefix lists no font of its own, so Wine's Tahoma, which Wine puts in place of the
# Windows interface font ("MS Shell Dlg 2"), is installed, as any Windows has one. Without it,
# the first window took 15 s longer at 5,000 families, its text being in a font no family
# provides.
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
    "$WINEPREFIX/drive_c/windows/Fonts/"
echo "typarium.exe under Wine $(/usr/lib/wine/wine64 --version) (Wine's figures, not Windows'):"
echo "  fonts installed for the process; families in the drop-down at start-up, in Qt's font"
echo "  database, in GDI's listing at each step; start-up in four parts: Qt started, Qt's font"
echo "  database filled, a first bare window shown (Wine's desktop, Qt's windowing), the window"
echo "  built and shown; one Down step to a family not drawn before: GDI's listing read, the"
echo "  step and the window repainted (median and slowest of 9), and GDI's listing alone within"
echo "  it (median); one Up step back to a family drawn before (median of 8); the steps that"
echo "  read the listing once and drew the sample in the family stepped to. Times in ms."
printf '%7s %7s %7s %7s %10s %11s %9s %9s %9s %9s %11s %12s %11s %9s %7s\n' fonts menu qt \
    listed install_ms start_up_ms qt_start qt_fonts bare_win window down_median down_slowest \
    listing_ms up_median checked
for count in 500 5000; do
    set_dir=$PWD/build-bench/wine_font_sets/$count
    /usr/bin/python3 bench/make_font_set.py "$set_dir" "$count"
    # The wine server waited for inside the X server's session, so that no Wine process is
    # still connected to it when it closes.
    xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
        bash -c '/usr/lib/wine/wine64 "$1" "$2"; status=$?; /usr/lib/wine/wineserver -w; exit $status' \
        wine_run "$windows_build/wine_bench.exe" "Z:${set_dir//\//\\}\\fonts"
done
