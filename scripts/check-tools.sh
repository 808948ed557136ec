#!/usr/bin/env bash
# Checks that every tool the test command uses is there, before anything is built, so a
# missing one is named at once rather than failing a test half an hour later.
set -euo pipefail

tools=(cmake ctest cpack g++ gcc pkg-config /usr/bin/python3 xvfb-run xauth xclip xdotool
       desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps file apt-get
       x86_64-w64-mingw32-g++-posix /usr/lib/wine/wine64 clang-format clang-tidy xprop fc-list
       sway swaymsg wl-copy wl-paste grim wayland-scanner setpriv dbus-run-session
       /usr/libexec/at-spi-bus-launcher)
missing=()
for tool in "${tools[@]}"; do
    command -v "$tool" > /dev/null || missing+=("$tool")
done
/usr/bin/python3 -c 'import fontTools' 2> /dev/null || missing+=("python3-fonttools")
/usr/bin/python3 -c 'import pyatspi' 2> /dev/null || missing+=("python3-pyatspi")
if ((${#missing[@]})); then
    echo "missing for the tests: ${missing[*]}" >&2
    exit 1
fi
echo "tools for the tests: all ${#tools[@]} present"
