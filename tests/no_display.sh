#!/usr/bin/env bash
# The real program started where no display can be opened: one plain line on stderr, exit
# status 1, no abort.
# usage: no_display.sh TYPARIUM
set -uo pipefail
typarium=$1
expected="Typarium needs a graphical session: no display could be opened"
failures=0

check() { # description, then the environment changes for env
    local description=$1
    shift
    local errors status
    errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
        timeout 60 "$typarium" 2>&1 > /dev/null)
    status=$?
    if [[ $status -eq 1 && "$errors" == "$expected" ]]; then
        echo "PASS: $description"
    else
        echo "FAIL: $description: status $status, stderr:"
        printf '%s\n' "$errors" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}

check "no display at all"
check "an X display that does not exist" DISPLAY=:99999
check "a Wayland display that does not exist" WAYLAND_DISPLAY=typarium-none QT_QPA_PLATFORM=wayland
exit $((failures > 0))
