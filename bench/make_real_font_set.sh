#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Unpacks Debian's font packages of a real collection (Noto with CJK and colour emoji,
# Liberation, DejaVu) into OUTPUT_DIR, installing nothing, and writes a fonts.conf that shows
# fontconfig only them, with its cache built.
# usage: make_real_font_set.sh OUTPUT_DIR
set -euo pipefail
out=$(realpath -m "$1")
[[ -e $out/complete ]] && exit 0
packages=(fonts-noto-core fonts-noto-extra fonts-noto-ui-core fonts-noto-cjk
    fonts-noto-color-emoji fonts-noto-mono fonts-liberation2 fonts-dejavu-core)
rm -rf "$out"
mkdir -p "$out/debs" "$out/root"
cd "$out/debs"
if ! apt-get download "${packages[@]}" 2> download.log; then
    # No package lists yet (a fresh machine): fetch them, then the packages.
    sudo_if_needed=()
    [[ $(id -u) -eq 0 ]] || sudo_if_needed=(sudo)
    "${sudo_if_needed[@]}" apt-get update -qq
    apt-get download "${packages[@]}"
fi
for deb in ./*.deb; do
    dpkg-deb -x "$deb" "$out/root"
done
rm -r "$out/debs"
# The machine's own fontconfig rules (hinting, antialiasing, the generic families: what any
# desktop has from fontconfig-config; they name no font folder) and the rule the CJK package
# brings, as a machine with these packages installed has them.
cat > "$out/fonts.conf.unfinished" << CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$out/root/usr/share/fonts</dir>
  <cachedir>$out/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <include>$out/root/usr/share/fontconfig/conf.avail/70-fonts-noto-cjk.conf</include>
</fontconfig>
CONF
mv "$out/fonts.conf.unfinished" "$out/fonts.conf"
FONTCONFIG_FILE=$out/fonts.conf fc-cache -f
echo "$(FONTCONFIG_FILE=$out/fonts.conf fc-list : family | wc -l) family lines" > "$out/complete"
