#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Builds typarium.exe, its zip and the Qt tests for Windows (scripts/build-windows.sh), runs
# those tests as Windows programs under Wine, then checks the exe and the zip as a Windows
# user meets them (tests/windows/check_exe.sh) and the program scaled, in both modes and with
# the clipboard held by another program (tests/windows/check_look.sh), and among symbol fonts
# (tests/windows/check_symbols.sh).
# usage: test-windows.sh [BUILD_DIR]      (default: build-windows in the checkout)
# TYPARIUM_WINDOWS_BUILD_LOG: the output of a build-windows.sh run (with TYPARIUM_WINDOWS_TESTS=ON)
# that has already built BUILD_DIR, as scripts/test.sh runs it in the background; the build is
# then not run again.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath -m "${1:-build-windows}")

work=$(mktemp -d)
prefix=$work/prefix
trap 'WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2> /dev/null || true; rm -rf "$work"' EXIT

# The build's output is shown as it comes; its last two lines name the exe and the zip.
build_log=${TYPARIUM_WINDOWS_BUILD_LOG:-}
if [[ -z $build_log ]]; then
    build_log=$work/build.log
    TYPARIUM_WINDOWS_TESTS=ON bash scripts/build-windows.sh "$build_dir" | tee "$build_log"
fi
exe=$(tail -2 "$build_log" | head -1)
zip=$(tail -1 "$build_log")

# The tests' own Wine prefix, made afresh, whose only fonts are the fixture fonts the Linux
# tests see through fontconfig: Wine would list the host's fonts as well, through fontconfig,
# which here is shown none (and with it GDI lists none of Wine's own fonts either).
/usr/bin/python3 tests/support/font_files.py > "$work/no-host-fonts.conf"
export FONTCONFIG_FILE=$work/no-host-fonts.conf WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$prefix xvfb-run --auto-servernum /usr/lib/wine/wine64 wineboot --init > /dev/null 2>&1
WINEPREFIX=$prefix /usr/lib/wine/wineserver -w
cp "$build_dir"/tests/fixture_fonts/installed/*.ttf "$prefix/drive_c/windows/Fonts/"

# The tests on a private X display, for the windows they show.
TYPARIUM_WINE_PREFIX=$prefix xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
    ctest --test-dir "$build_dir" --output-on-failure

status=0
bash tests/windows/check_exe.sh "$build_dir" "$exe" "$zip" || status=1
# Scaled, dark and light, and a copy refused by another program holding the clipboard.
bash tests/windows/check_look.sh "$build_dir" "$exe" || status=1
# Among symbol fonts: the family menu's rows and the window's texts read as written.
bash tests/windows/check_symbols.sh "$build_dir" "$exe" || status=1
exit $status
