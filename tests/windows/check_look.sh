#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Checks the Windows program as its users see it, under Wine (tests/windows/look_session.py):
# at 100, 125, 150 and 200 %, its title bar in Dark Mode and Light Mode, a copy while
# another program holds the clipboard, and a font installed while it runs.
# usage: check_look.sh EXE     (what scripts/build-windows.sh built and printed)
set -uo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static "$here/hold_clipboard.cpp" \
    -o "$work/hold_clipboard.exe" > "$work/helpers.log" 2>&1 &&
    x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static -municode "$here/add_font_to.cpp" \
        -o "$work/add_font_to.exe" >> "$work/helpers.log" 2>&1 &&
    /usr/bin/python3 "$source_dir/tests/fonts/make_fixture_fonts.py" "$work/fonts" \
        >> "$work/helpers.log" 2>&1; then
    session=$(/usr/bin/python3 "$here/look_session.py" "$exe" "$work/hold_clipboard.exe" \
        "$work/add_font_to.exe" "$work/fonts")
    echo "$session"
    echo "$session" | tail -1 | grep -q ' passed, 0 failed$'
else
    cat "$work/helpers.log"
    echo "FAIL: building the helper programs of the look session"
    echo "0 passed, 1 failed"
    exit 1
fi
