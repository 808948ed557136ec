#!/usr/bin/env bash
# Installs the Debian packages Typarium needs, when any is missing.
# usage: install-deps.sh run|test|docs|docs-ghostscript
#   docs: what scripts/screenshot-tooltips.sh needs; docs-ghostscript: that and the Ghostscript
#   fonts, for scripts/screenshot-family-menu.sh
set -euo pipefail

# qt6-wayland: the native platform in a Wayland session; libqt6svg6: draws the window icon.
build_packages=(gcc g++ cmake make pkg-config qt6-base-dev libfontconfig-dev libfreetype-dev fontconfig fonts-dejavu-core qt6-wayland libqt6svg6)
test_packages=(libx11-dev python3 python3-fonttools xvfb xauth xclip xdotool x11-utils desktop-file-utils appstream dpkg-dev g++-mingw-w64-x86-64-posix wine64 file clang-format clang-tidy sway wl-clipboard grim libwayland-dev
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0)

docs_packages=(xvfb xauth xdotool x11-utils imagemagick)

packages=("${build_packages[@]}")
if [[ "${1:-run}" == test ]]; then
    packages+=("${test_packages[@]}")
elif [[ "${1:-run}" == docs ]]; then
    packages+=("${docs_packages[@]}")
elif [[ "${1:-run}" == docs-ghostscript ]]; then
    packages+=("${docs_packages[@]}" fonts-urw-base35)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_if_needed=()
    [[ $(id -u) -eq 0 ]] || sudo_if_needed=(sudo)
    "${sudo_if_needed[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_if_needed[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
