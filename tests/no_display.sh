#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# The real program started where no display can be opened: one plain line on stderr, exit
# status 1, no abort.
# usage: no_display.sh TYPARIUM
set -euo pipefail
source "$(dirname "$0")/support/session.sh"
typarium=$1
expected="Typarium needs a graphical session: no display could be opened"

check() { # description, then the environment changes for env
    local description=$1
    shift
    local errors status=0
    errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
        timeout 60 "$typarium" 2>&1 > /dev/null) || status=$?
    if [[ $status -eq 1 && "$errors" == "$expected" ]]; then
        pass "$description"
    else
        fail "$description: status $status, stderr:"
        printf '%s\n' "$errors" | sed 's/^/    /'
    fi
}

check "no display at all"
check "an X display that does not exist" DISPLAY=:99999
check "a Wayland display that does not exist" WAYLAND_DISPLAY=typarium-none QT_QPA_PLATFORM=wayland
finish
