#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Builds the Debian package from this build folder, checks that it holds what a desktop needs
# and declares its dependencies and recommendations, has apt resolve it, and checks that the
# packaged program starts and shows its window in a real X server. Only in CI (CI set, as
# root) is it really installed with apt and removed again: on a developer's machine a test
# installs nothing system-wide.
# usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" > "$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/typarium_*.deb)
echo "package: $(basename "$deb")"

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/typarium \
            ./usr/share/applications/org.typarium.Typarium.desktop \
            ./usr/share/metainfo/org.typarium.Typarium.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/org.typarium.Typarium.svg \
            ./usr/share/doc/typarium/copyright; do
    grep -q " $path\$" <<<"$contents" || { echo "missing from the package: $path"; exit 1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
grep -q "libqt6widgets6" <<<"$depends" || { echo "Qt Widgets is not a dependency"; exit 1; }
grep -q "libfontconfig" <<<"$depends" || { echo "fontconfig is not a dependency"; exit 1; }
grep -q "qt6-qpa-plugins" <<<"$depends" || { echo "Qt's platform plugins are not a dependency"; exit 1; }
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "recommends: $recommends"
grep -qw "qt6-wayland" <<<"$recommends" || { echo "Qt's Wayland platform is not recommended"; exit 1; }
grep -qw "libqt6svg6" <<<"$recommends" || { echo "Qt's svg icon engine is not recommended"; exit 1; }

# Starts a program and waits for its window, in an X server and session bus of its own (with
# no bus, libdbus would start one and write ~/.dbus).
shows_window() {
    xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" dbus-run-session -- bash -c '
        "$1" &
        program=$!
        found=0
        timeout 20 xdotool search --sync --onlyvisible --name "^Typarium$" > /dev/null && found=1
        kill $program
        wait $program 2>/dev/null || true
        [ $found = 1 ]
    ' _ "$1"
}

if [[ -n "${CI:-}" && $(id -u) -eq 0 ]] && ! dpkg-query -W typarium > /dev/null 2>&1; then
    # Installed for real with apt, started from where it is installed, then removed again.
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" \
        > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
    status=0
    shows_window /usr/bin/typarium || status=$?
    DEBIAN_FRONTEND=noninteractive apt-get remove -y typarium > /dev/null 2>&1
    [ $status = 0 ] || { echo "the installed program showed no window"; exit 1; }
    echo "installed with apt; the installed program showed its window; removed again"
else
    # Elsewhere apt only resolves the package, and the program is started from the package's
    # extracted files.
    apt-get install --simulate --no-install-recommends "$deb" > "$work/apt.log" 2>&1 \
        || { cat "$work/apt.log"; exit 1; }
    grep -q "^Inst typarium" "$work/apt.log" || { cat "$work/apt.log"; exit 1; }
    dpkg-deb -x "$deb" "$work/root"
    shows_window "$work/root/usr/bin/typarium" || { echo "the packaged program showed no window"; exit 1; }
    echo "apt resolves the package; the packaged program showed its window"
fi
