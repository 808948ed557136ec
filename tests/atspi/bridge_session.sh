#!/usr/bin/env bash
# Starts the accessibility bus on the session bus it runs in and reads the program through
# the AT-SPI bridge from another process. Run it in its own X server and session bus:
#   xvfb-run -a dbus-run-session -- bash bridge_session.sh TYPARIUM CLOSE_WINDOW
# READER names the reading script in this folder (read_through_bridge.py unless set).
set -euo pipefail
here=$(dirname "$0")

# A runtime folder of its own: the accessibility bus puts its socket there, and a short path
# keeps the socket's name within the system's limit.
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime

/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'kill $launcher 2>/dev/null || true; wait $launcher 2>/dev/null || true; rm -rf "$runtime"' EXIT

# The program and the reader find the accessibility bus through org.a11y.Bus.
for _ in $(seq 200); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true; then
        break
    fi
    sleep 0.05
done

# Debian's own Python, which has the AT-SPI bindings, whatever python3 comes first on PATH.
/usr/bin/python3 "$here/${READER:-read_through_bridge.py}" "$@"
