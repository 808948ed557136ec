#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Cross-builds Typarium for 64-bit Windows on Debian: one static typarium.exe and a zip with
# it and its licence texts. Qt for Windows is built once from Debian's own qt6-base source
# (the same version as the host's Qt, whose moc, rcc and uic the cross-build uses) into a
# cache outside the checkout, keyed by the Qt version and a hash of its configuration; later
# runs reuse it.
# usage: build-windows.sh [BUILD_DIR]       (default: build-windows in the checkout)
# TYPARIUM_WINDOWS_TESTS=ON: build the Qt tests as Windows programs too (ctest in BUILD_DIR
# runs them under Wine; see scripts/test-windows.sh).
# TYPARIUM_CACHE: where the Qt build is kept (default /var/cache/typarium, or
# ~/.cache/typarium where that cannot be written).
# The last two lines printed are the paths of the exe and of the zip.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=$(realpath -m "${1:-build-windows}")
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake

sudo_if_needed=()
[[ $(id -u) -eq 0 ]] || sudo_if_needed=(sudo)

# The compilers, the host Qt's tools, what Qt's configure and `apt-get source` run, and the
# tools that make the icon (scripts/tools.txt).
bash scripts/install-deps.sh windows

# The Windows Qt has to be the host Qt's version: its build runs the host's moc and rcc.
qt_package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_package_version%%+*}
qt_version=${qt_version%%-*}

# Only what Typarium and its tests use: Core, Gui, Widgets, Test, the Windows platform
# plugin and the Windows styles. Without FreeType Qt builds no offscreen platform plugin: the
# tests run in the Windows platform, on a private X display under Wine.
# -no-feature-tabletevent: Debian's source lacks wintab.h, which the tablet support includes.
# DirectWrite and Direct2D stay on: the Windows platform plugin's font database needs them.
qt_options=(
    -static -static-runtime -release
    -nomake tests -nomake examples
    -no-pkg-config -no-dbus -no-opengl -no-icu -no-fontconfig -no-freetype
    -qt-harfbuzz -qt-pcre -qt-zlib -qt-libpng -no-libjpeg -no-gif -no-zstd
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml -no-feature-vulkan -no-feature-tabletevent
    -no-feature-sessionmanager
)
qt_key=$({
    echo "$qt_package_version"
    printf '%s\n' "${qt_options[@]}"
    cat "$toolchain"
} | sha256sum | cut -c1-12)

cache_root=${TYPARIUM_CACHE:-/var/cache/typarium}
if ! mkdir -p "$cache_root" 2> /dev/null || [[ ! -w $cache_root ]]; then
    cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/typarium
    mkdir -p "$cache_root"
fi
qt_dir=$cache_root/qt-$qt_version-mingw-$qt_key

# Writes the notices of the code a static Qt program contains: Qt's own licence and every
# third-party part qtbase names in its qt_attribution.json files, skipping only the parts of
# modules and plugins this configuration does not build.
write_qt_notices() {
    local qt_source=$1 out=$2
    mkdir -p "$out"
    cp "$qt_source/LICENSES/LGPL-3.0-only.txt" "$out/Qt-LICENSE.LGPL3.txt"
    cp "$qt_source/LICENSES/GPL-3.0-only.txt" "$out/Qt-LICENSE.GPL3.txt"
    # Debian's record of every copyright holder and licence in the qtbase source.
    cp "$qt_source/debian/copyright" "$out/Qt-debian-copyright.txt"
    /usr/bin/python3 - "$qt_source" "$out/Qt-third-party-notices.txt" << 'PYTHON'
import json
import pathlib
import sys

source = pathlib.Path(sys.argv[1])
# Parts of qtbase that this static build leaves out (see qt_options).
left_out = ("src/network", "src/sql", "src/xml", "src/dbus", "src/printsupport",
            "src/concurrent", "src/opengl", "src/openglwidgets", "src/plugins/sqldrivers",
            "src/plugins/tls", "src/plugins/networkinformation", "src/plugins/printsupport",
            "src/plugins/platforms/android", "src/plugins/platforms/cocoa",
            "src/plugins/platforms/ios", "src/plugins/platforms/wasm", "src/plugins/platforms/xcb",
            "src/plugins/platforms/eglfs", "src/plugins/platforms/wayland", "src/android",
            "src/3rdparty/freetype", "src/3rdparty/libjpeg", "src/3rdparty/zstd",
            "src/3rdparty/xkbcommon", "src/3rdparty/wasm", "src/3rdparty/gradle",
            "src/3rdparty/icc", "src/3rdparty/VulkanMemoryAllocator", "src/3rdparty/android",
            "src/3rdparty/libpsl", "src/3rdparty/xcb", "src/gui/opengl", "src/gui/vulkan",
            "cmake", "tests", "examples", "util")
entries = []
for path in sorted(source.rglob("qt_attribution.json")):
    relative = path.parent.relative_to(source).as_posix()
    if relative.startswith(left_out):
        continue
    data = json.loads(path.read_text(encoding="utf-8"), strict=False)
    for entry in data if isinstance(data, list) else [data]:
        texts = []
        files = entry.get("LicenseFile") or entry.get("LicenseFiles") or []
        for name in [files] if isinstance(files, str) else files:
            licence = path.parent / name
            if licence.is_file():
                texts.append(licence.read_text(encoding="utf-8", errors="replace"))
        entries.append((entry.get("Name", relative), relative, entry, texts))
with open(sys.argv[2], "w", encoding="utf-8") as out:
    out.write("Third-party code in the parts of Qt (qtbase) built for typarium.exe\n")
    out.write("=" * 60 + "\n\n")
    out.write("\n".join(f"- {name} ({entry.get('License', '?')})" for name, _, entry, _ in entries))
    out.write("\n\n")
    for name, relative, entry, texts in entries:
        out.write("-" * 60 + "\n")
        out.write(f"{name} {entry.get('Version', '')}\n")
        out.write(f"In qtbase: {relative}\n")
        out.write(f"Licence: {entry.get('License', '?')}\n")
        if entry.get("Copyright"):
            out.write(f"{entry['Copyright']}\n")
        out.write("\n")
        for text in texts:
            out.write(text.rstrip() + "\n\n")
print(f"notices of {len(entries)} third-party parts of qtbase")
PYTHON
}

build_qt() {
    local started work qt_source
    started=$(date +%s)
    rm -rf "$qt_dir"
    # Kept until the build is installed, so that an interrupted build resumes where it was.
    work=/var/tmp/typarium-qt-$qt_version-mingw-$qt_key
    mkdir -p "$work"
    if [[ -f $work/build/build.ninja ]]; then
        echo "Resuming the Qt build in $work"
    else
        rm -rf "${work:?}"/*
        fetch_and_configure_qt "$work"
    fi
    qt_source=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
    nice -n 19 cmake --build "$work/build" --parallel "$(nproc)"
    cmake --install "$work/build" > /dev/null
    write_qt_notices "$qt_source" "$qt_dir/typarium-notices"
    printf '%s\n' "$qt_package_version" "${qt_options[@]}" > "$qt_dir/typarium-configuration"
    touch "$qt_dir/typarium-complete"
    rm -rf "$work"
    echo "Qt $qt_version for Windows built in $(($(date +%s) - started)) s: $qt_dir"
}

# Unpacks Debian's qt6-base source into $1 and configures it in $1/build.
fetch_and_configure_qt() {
    local work=$1 qt_source

    # apt-get source needs a deb-src entry beside the deb one.
    if ! apt-cache showsrc qt6-base 2> /dev/null | grep -qx "Version: $qt_package_version"; then
        local sources=/etc/apt/sources.list.d/debian.sources
        [[ -f $sources ]] || { echo "no $sources to take a deb-src entry from" >&2; exit 1; }
        /usr/bin/python3 - "$sources" << 'PYTHON' | "${sudo_if_needed[@]}" tee \
            /etc/apt/sources.list.d/typarium-deb-src.sources > /dev/null
import re
import sys

for stanza in re.split(r"\n\s*\n", open(sys.argv[1]).read()):
    lines = stanza.strip().splitlines()
    if "Types: deb" in lines:
        print("\n".join("Types: deb-src" if line == "Types: deb" else line for line in lines))
        print()
PYTHON
        "${sudo_if_needed[@]}" apt-get update -qq
    fi
    (cd "$work" && apt-get source -qq "qt6-base=$qt_package_version")
    qt_source=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)

    mkdir "$work/build"
    # A copy, so the Qt build does not depend on this checkout staying where it is.
    cp "$toolchain" "$work/toolchain.cmake"
    (cd "$work/build" && nice -n 19 "$qt_source/configure" -prefix "$qt_dir" "${qt_options[@]}" \
        -qt-host-path /usr -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
}

if [[ -f $qt_dir/typarium-complete ]]; then
    echo "Qt $qt_version for Windows from the cache: $qt_dir"
else
    build_qt
fi

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTYPARIUM_WINDOWS_QT="$qt_dir" \
    -DCMAKE_PREFIX_PATH="$qt_dir" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_TESTING="${TYPARIUM_WINDOWS_TESTS:-OFF}" > /dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
(cd "$build_dir" && cpack -G ZIP > /dev/null)

# qt_standard_project_setup() puts a Windows build's programs at the top of the build folder.
exe=$build_dir/typarium.exe
zip=$(find "$build_dir" -maxdepth 1 -name 'typarium-*-windows-x86_64.zip' | head -1)
[[ -f $exe && -f $zip ]] || { echo "no exe or zip in $build_dir" >&2; exit 1; }
echo "$exe"
echo "$zip"
