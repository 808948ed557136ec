#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Runs the checks of Typarium's Windows-only code on its own (the font enumeration, the
# in-memory registry for the colour dialog), built by the Windows cross-build
# (tests/windows/CMakeLists.txt), under Wine in a prefix of their own.
# usage: run_platform_checks.sh GDI_CHECK_EXE REGISTRY_CHECK_EXE
#                               FIXTURE_FONT FAMILY TWO_CHARSET_FONT TWO_CHARSET_FAMILY
#                               JAPANESE_FONT JAPANESE_FAMILY LONG_NAME_FONT LONG_FAMILY
set -euo pipefail
gdi_check=$1
registry_check=$2
font=$3
family=$4
two_charset_font=$5
two_charset_family=$6
japanese_font=$7
japanese_family=$8
long_name_font=$9
long_family=${10}
work=$(mktemp -d)
wine=/usr/lib/wine  # where Debian's wine64 package puts its programs
trap '"$wine/wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT

# Wine lists the host's fonts through fontconfig: the enumeration is checked over those, not
# over the fixture fonts alone that the Windows tests are run with.
unset FONTCONFIG_FILE
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cp "$font" "$work/test-font.ttf"
cp "$two_charset_font" "$work/two-charsets.ttf"
cp "$japanese_font" "$work/japanese.ttf"
cp "$long_name_font" "$work/long-name.ttf"
windows_work="Z:${work//\//\\}"
xvfb-run --auto-servernum bash -c '
    "$1/wine64" "$2" "$4" "$5" "$6" "$7" "$8" "$9" "${10}" "${11}" &&
    "$1/wine64" "$3"
' _ "$wine" "$gdi_check" "$registry_check" "$windows_work\\test-font.ttf" "$family" \
    "$windows_work\\two-charsets.ttf" "$two_charset_family" \
    "$windows_work\\japanese.ttf" "$japanese_family" \
    "$windows_work\\long-name.ttf" "$long_family"
