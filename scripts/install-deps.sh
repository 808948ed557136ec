#!/usr/bin/env bash
# Installs the Debian packages Typarium needs, when any is missing.
# usage: install-deps.sh run|test
set -euo pipefail

build_packages=(gcc g++ cmake make pkg-config qt6-base-dev libfontconfig-dev libfreetype-dev fontconfig fonts-dejavu-core)
test_packages=(libx11-dev python3 python3-fonttools xvfb xauth xclip xdotool desktop-file-utils appstream dpkg-dev g++-mingw-w64-x86-64-posix wine64 file clang-format clang-tidy)

packages=("${build_packages[@]}")
if [[ "${1:-run}" == test ]]; then
    packages+=("${test_packages[@]}")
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
