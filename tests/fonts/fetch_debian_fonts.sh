#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Unpacks Debian's font packages into a folder of the build, one folder per package, so that
# tests read real fonts nobody here made without their being installed on the machine.
# usage: fetch_debian_fonts.sh FOLDER PACKAGE...
# A package already unpacked there is kept; apt-get fetches the others from Debian's archive.
# On a fresh machine apt's package lists may be empty, so that apt-get knows no package to
# fetch: then the lists are read once (apt-get update, through sudo when not root, as
# scripts/install-deps.sh does) and the fetch tried again.
set -euo pipefail
folder=$1
shift
mkdir -p "$folder"
lists_updated=false

# apt-get writes the package into the current folder; as root it warns that its sandbox user
# cannot write there, which does not matter.
download() {
    (cd "$2" && apt-get download -qq "$1" 2> >(grep -v 'unsandboxed' >&2))
}

for package in "$@"; do
    if [[ -e "$folder/$package/.unpacked" ]]; then
        continue
    fi
    work=$(mktemp -d)
    if ! download "$package" "$work"; then
        if $lists_updated; then
            rm -rf "$work"
            exit 1
        fi
        echo "apt-get knows no $package to download: reading the package lists first" >&2
        sudo_if_needed=()
        [[ $(id -u) -eq 0 ]] || sudo_if_needed=(sudo)
        "${sudo_if_needed[@]}" apt-get update -qq 2> >(grep -v 'unsandboxed' >&2)
        lists_updated=true
        download "$package" "$work" || {
            rm -rf "$work"
            exit 1
        }
    fi
    rm -rf "${folder:?}/$package"
    dpkg-deb -x "$work"/"$package"_*.deb "$folder/$package"
    rm -rf "$work"
    touch "$folder/$package/.unpacked"
done
