#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Runs a Windows Qt Test program under Wine, for CTest in a cross-build: in the Wine prefix
# TYPARIUM_WINE_PREFIX (made on first use), on the X display of the command that runs CTest.
# Under Wine, Qt Test's console output does not reach a pipe, so the log goes to a file and is
# printed from there. Wine passes the program's exit status on. Wine hands a Windows program
# no variable whose name begins with QT_ (so that its own Qt cannot read a Linux Qt's); it
# hands WINEQT_NAME on as QT_NAME, so each QT_ variable of the test is passed on that way.
# usage: wine_run.sh PROGRAM.exe [ARGUMENT...]
set -uo pipefail
export WINEPREFIX=${TYPARIUM_WINE_PREFIX:?set TYPARIUM_WINE_PREFIX to a Wine prefix of the tests}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The platform plugin is left out: a Linux session's choice there means nothing to Windows.
for name in $(compgen -e); do
    [[ $name == QT_* && $name != QT_QPA_* ]] && export "WINE$name=${!name}"
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
/usr/lib/wine/wine64 "$@" -o "Z:$log,txt"
status=$?
cat "$log"
exit $status
