#!/usr/bin/env bash
# Builds the Debian package from this build folder, checks that apt can install it here with
# every dependency it declares, that it holds what a desktop needs, and that the packaged
# program starts and shows its window in a real X server.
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
            ./usr/share/icons/hicolor/scalable/apps/org.typarium.Typarium.svg; do
    grep -q " $path\$" <<<"$contents" || { echo "missing from the package: $path"; exit 1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
grep -q "libqt6widgets6" <<<"$depends" || { echo "Qt Widgets is not a dependency"; exit 1; }
grep -q "libfontconfig" <<<"$depends" || { echo "fontconfig is not a dependency"; exit 1; }
grep -q "qt6-qpa-plugins" <<<"$depends" || { echo "Qt's platform plugins are not a dependency"; exit 1; }

# apt resolves the package and its dependencies against this machine, installing nothing.
apt-get install --simulate --no-install-recommends "$deb" > "$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; exit 1; }
grep -q "^Inst typarium" "$work/apt.log" || { cat "$work/apt.log"; exit 1; }

# The packaged program starts and maps its window.
dpkg-deb -x "$deb" "$work/root"
xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" bash -c '
    "$1/root/usr/bin/typarium" &
    program=$!
    found=0
    timeout 20 xdotool search --sync --onlyvisible --name "^Typarium$" > /dev/null && found=1
    kill $program
    wait $program 2>/dev/null || true
    [ $found = 1 ] || { echo "the packaged program showed no window"; exit 1; }
    echo "the packaged program showed its window"
' _ "$work"
