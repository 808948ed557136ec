#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Cross-compiles Typarium's Windows-only code with MinGW-w64 (the font enumeration, the
# in-memory registry for the colour dialog) and runs its checks under Wine.
# usage: check_windows_build.sh SOURCE_DIR FIXTURE_FONT FAMILY TWO_CHARSET_FONT TWO_CHARSET_FAMILY
#                               JAPANESE_FONT JAPANESE_FAMILY LONG_NAME_FONT LONG_FAMILY
set -euo pipefail
source_dir=$1
font=$2
family=$3
two_charset_font=$4
two_charset_family=$5
japanese_font=$6
japanese_family=$7
long_name_font=$8
long_family=$9
work=$(mktemp -d)
wine=/usr/lib/wine  # where Debian's wine64 package puts its programs
trap '"$wine/wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT

x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -municode -static \
    -I "$source_dir" \
    "$source_dir/platform/gdi_font_families.cpp" \
    "$source_dir/platform/reported_typefaces.cpp" \
    "$source_dir/tests/windows/gdi_font_families_check.cpp" \
    -lgdi32 -o "$work/gdi_font_families_check.exe"

x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -static \
    -I "$source_dir" \
    "$source_dir/platform/registry_in_memory.cpp" \
    "$source_dir/tests/windows/registry_in_memory_check.cpp" \
    -ladvapi32 -o "$work/registry_in_memory_check.exe"

export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cp "$font" "$work/test-font.ttf"
cp "$two_charset_font" "$work/two-charsets.ttf"
cp "$japanese_font" "$work/japanese.ttf"
cp "$long_name_font" "$work/long-name.ttf"
windows_work="Z:${work//\//\\}"
xvfb-run --auto-servernum bash -c '
    "$1/wine64" "$2/gdi_font_families_check.exe" "$3" "$4" "$5" "$6" "$7" "$8" "$9" "${10}" &&
    "$1/wine64" "$2/registry_in_memory_check.exe"
' _ "$wine" "$work" "$windows_work\\test-font.ttf" "$family" \
    "$windows_work\\two-charsets.ttf" "$two_charset_family" \
    "$windows_work\\japanese.ttf" "$japanese_family" \
    "$windows_work\\long-name.ttf" "$long_family"
