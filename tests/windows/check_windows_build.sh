#!/usr/bin/env bash
# Cross-compiles the Windows font enumeration with MinGW-w64 and runs its check under Wine.
# usage: check_windows_build.sh SOURCE_DIR FIXTURE_FONT FAMILY
set -euo pipefail
source_dir=$1
font=$2
family=$3
work=$(mktemp -d)
wine=/usr/lib/wine  # where Debian's wine64 package puts its programs
trap '"$wine/wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT

x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -municode -static \
    -I "$source_dir" \
    "$source_dir/platform/gdi_font_families.cpp" \
    "$source_dir/tests/windows/gdi_font_families_check.cpp" \
    -lgdi32 -o "$work/gdi_font_families_check.exe"

export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cp "$font" "$work/test-font.ttf"
xvfb-run --auto-servernum "$wine/wine64" "$work/gdi_font_families_check.exe" \
    "Z:${work//\//\\}\\test-font.ttf" "$family"
