#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Checks the Windows program as its users see it, under Wine (tests/windows/look_session.py):
# at 100, 125, 150 and 200 %, its title bar in Dark Mode and Light Mode, a copy while
# another program holds the clipboard, and a font installed while it runs.
# usage: check_look.sh BUILD_DIR EXE     (what scripts/build-windows.sh built and printed)
set -uo pipefail
helpers=$(realpath "$1")/helpers
exe=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The helper programs, built with the exe (tests/windows/CMakeLists.txt): one holds the
# clipboard open, one installs a font.
if [[ -f $helpers/hold_clipboard.exe && -f $helpers/add_font_to.exe ]] &&
    /usr/bin/python3 "$source_dir/tests/fonts/make_fixture_fonts.py" "$work/fonts" \
        > "$work/fonts.log" 2>&1; then
    session=$(/usr/bin/python3 "$here/look_session.py" "$exe" "$helpers/hold_clipboard.exe" \
        "$helpers/add_font_to.exe" "$work/fonts")
    echo "$session"
    echo "$session" | tail -1 | grep -q ' passed, 0 failed$'
else
    cat "$work/fonts.log"
    echo "FAIL: the helper programs of the look session in $helpers (built with" \
        "TYPARIUM_WINDOWS_TESTS=ON), or the fixture fonts"
    echo "0 passed, 1 failed"
    exit 1
fi
