#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Unpacks Debian's font packages into a folder of the build, one folder per package, so that
# tests read real fonts nobody here made without their being installed on the machine.
# usage: fetch_debian_fonts.sh FOLDER PACKAGE...
# A package already unpacked there is kept; apt-get fetches the others from Debian's archive.
set -euo pipefail
folder=$1
shift
mkdir -p "$folder"
for package in "$@"; do
    if [[ -e "$folder/$package/.unpacked" ]]; then
        continue
    fi
    work=$(mktemp -d)
    # apt-get writes the package into the current folder; as root it warns that its sandbox
    # user cannot write there, which does not matter.
    (cd "$work" && apt-get download -qq "$package" 2> >(grep -v 'unsandboxed' >&2))
    rm -rf "${folder:?}/$package"
    dpkg-deb -x "$work"/"$package"_*.deb "$folder/$package"
    rm -rf "$work"
    touch "$folder/$package/.unpacked"
done
