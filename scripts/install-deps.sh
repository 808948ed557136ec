#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Installs the Debian packages Typarium needs (scripts/tools.txt), when any is missing.
# usage: install-deps.sh run|test|profile|docs|docs-ghostscript|docs-windows   (docs: what
#        scripts/screenshot-tooltips.sh needs; profile: perf, for bench/profile-real-fonts.sh;
#        docs-ghostscript: that and the Ghostscript fonts,
#        for screenshot-family-menu.sh; docs-windows: Wine and the rest for screenshot-windows.sh)
set -euo pipefail

source "$(dirname "$0")/tools.sh"
need=${1:-run}
if [[ $need == run ]]; then
    need=build
fi
mapfile -t packages < <({ tools_for build; tools_for "$need"; } | cut -d' ' -f2 | sort -u)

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
