#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Starts the accessibility bus on the session bus it runs in and reads the program through
# the AT-SPI bridge from another process. Run it in its own X server and session bus
# (CMake's X_SESSION):
#   xvfb-run -a dbus-run-session -- bash bridge_session.sh TYPARIUM CLOSE_WINDOW
# READER names the reading script in this folder (read_through_bridge.py unless set). A reader
# that starts an X server of its own (symbol_fonts_through_bridge.py) runs in the bus alone:
#   dbus-run-session -- bash bridge_session.sh TYPARIUM CLOSE_WINDOW ARGUMENTS...
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/session.sh"

# The program and the reader find the accessibility bus through org.a11y.Bus; without it
# there is nothing to read, and the test says so.
start_accessibility_bus

# Debian's own Python, which has the AT-SPI bindings, whatever python3 comes first on PATH.
/usr/bin/python3 "$here/${READER:-read_through_bridge.py}" "$@"
