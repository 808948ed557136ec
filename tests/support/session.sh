# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# What the shell tests of the real program share: the pass/fail reporter (report.sh), waits on
# a condition rather than for a fixed time, the program's X window, the accessibility bus and controls found by their accessible role and name. The X
# server and the session bus come from the command that runs the test (CMake's X_SESSION).
# Source it after `set -euo pipefail`.

support=$(dirname "${BASH_SOURCE[0]}")
source "$support/report.sh"

# Commands run when the test ends, however it ends, the last added first.
exit_steps=()
on_exit() {
    exit_steps=("$1" "${exit_steps[@]}")
    trap 'for step in "${exit_steps[@]}"; do eval "$step" || true; done' EXIT
}

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds; fails after SECONDS.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# x_window TITLE: prints the id of the shown X window titled exactly TITLE, waiting up to 20 s;
# fails when none appears.
x_window() {
    local found
    found=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$") || return 1
    head -1 <<<"$found"
}

session_bus_has() {
    [[ $(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null) == *"boolean true"* ]]
}

# Starts the accessibility bus on the session bus and waits until it is there as org.a11y.Bus,
# through which programs and readers find it; gives up when it never appears, since without it
# nothing can be read. Its socket goes into a runtime folder of its own, whose short path keeps
# the socket's name within the system's limit.
start_accessibility_bus() {
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    on_exit "rm -rf '$XDG_RUNTIME_DIR'"
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    on_exit "kill $! 2>/dev/null; wait $! 2>/dev/null"
    wait_until 10 session_bus_has org.a11y.Bus ||
        give_up "the accessibility bus (org.a11y.Bus) did not appear on the session bus in 10 s"
}

# control_centre PID ROLE NAME: prints "x y", the middle of the control of program PID with that
# accessible role and name on the screen, read through AT-SPI as a screen reader reads it.
control_centre() {
    /usr/bin/python3 "$support/control_centre.py" "$@"
}
