#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Checks the Windows program among symbol fonts under Wine (tests/windows/symbol_session.py):
# the family menu names Wine's Symbol and Ghostscript's D050000L and Standard Symbols PS
# readably, and with no interface font installed the window's texts are drawn in the one
# text font there, DejaVu Serif, not in a symbol font. Debian's font packages are unpacked
# into BUILD_DIR/debian_fonts (tests/fonts/fetch_debian_fonts.sh), kept there once unpacked.
# usage: check_symbols.sh BUILD_DIR EXE
set -uo pipefail
build_dir=$(realpath -m "$1")
exe=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

if ! bash "$source_dir/tests/fonts/fetch_debian_fonts.sh" "$build_dir/debian_fonts" \
    fonts-wine fonts-urw-base35 fonts-dejavu-core; then
    echo "FAIL: unpacking Debian's fonts for the symbol session"
    echo "0 passed, 1 failed"
    exit 1
fi
session=$(/usr/bin/python3 "$here/symbol_session.py" "$exe" "$build_dir/debian_fonts")
echo "$session"
echo "$session" | tail -1 | grep -q ' passed, 0 failed$'
