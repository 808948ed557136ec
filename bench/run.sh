#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Builds the benchmarks and runs each in its own X server and session bus; each prints one
# table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTYPARIUM_BENCH=ON
cmake --build build-bench -j"$(nproc)" --target typarium_bench tooltip_bench huge_text_bench
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
session=(xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" dbus-run-session --)
for bench in typarium_bench tooltip_bench huge_text_bench; do
    QT_QPA_PLATFORM=xcb "${session[@]}" "build-bench/bench/$bench"
done

# The Windows program under Wine: start-up and one Down step among 500 and 5,000 families,
# which GDI lists at every press. Built with the Windows Qt of scripts/build-windows.sh (built
# first if it is not in its cache yet). These are Wine's figures: Wine's GDI, on this machine,
# not Windows'.
windows_build=$PWD/build-windows-bench
bash scripts/build-windows.sh "$windows_build" > /dev/null
cmake -DTYPARIUM_BENCH=ON "$windows_build" > /dev/null
cmake --build "$windows_build" --target wine_bench > /dev/null
wine_work=$(mktemp -d)
trap 'WINEPREFIX=$wine_work/prefix /usr/lib/wine/wineserver -k 2> /dev/null || true; rm -rf "$wine_work"' EXIT
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' > "$wine_work/no-host-fonts.conf"
export WINEPREFIX=$wine_work/prefix FONTCONFIG_FILE=$wine_work/no-host-fonts.conf \
    WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb-run --auto-servernum /usr/lib/wine/wine64 wineboot --init > /dev/null 2>&1
/usr/lib/wine/wineserver -w
echo "typarium.exe under Wine $(/usr/lib/wine/wine64 --version) (Wine's figures, not Windows'):"
echo "  start-up: the window built and shown, Qt reading the families; one Down step: GDI's"
echo "  listing read, the step and the sample drawn (median and slowest of 9, ms)"
printf '%9s %9s %12s %12s %12s %12s\n' fonts families install_ms start_up_ms down_median \
    down_slowest
for count in 500 5000; do
    set_dir=$PWD/build-bench/wine_font_sets/$count
    /usr/bin/python3 bench/make_font_set.py "$set_dir" "$count"
    xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
        /usr/lib/wine/wine64 "$windows_build/bench/wine_bench.exe" "Z:${set_dir//\//\\}\\fonts"
done
