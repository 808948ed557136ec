# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""What the Python tests share about font files: the fontconfig configuration that shows
fontconfig the tests' fonts and nothing of the machine's, and the point flags of a TrueType
glyph, for tests that damage a glyph where it is stored."""
import pathlib
import struct
import sys


def fonts_conf(folders, cache=None, no_rescan=False, edits=(), interface=()):
    """A fonts.conf that lists `folders` alone (none: fontconfig sees no font) and keeps
    fontconfig's cache in `cache`; `no_rescan` turns off fontconfig's own periodic check for
    changed folders; `edits`, pairs of a property and its value's element (such as
    ("antialias", "<bool>false</bool>")), are assigned to every face; `interface`, families
    put ahead of every other for the default sans-serif and for "Sans Serif", the family Qt's
    interface font resolves to."""
    lines = [f"  <dir>{pathlib.Path(folder).resolve()}</dir>" for folder in folders]
    if cache is not None:
        lines.append(f"  <cachedir>{pathlib.Path(cache).resolve()}</cachedir>")
    if no_rescan:
        lines.append("  <config><rescan><int>0</int></rescan></config>")
    if edits:
        lines.append('  <match target="font">')
        lines += [f'    <edit name="{name}" mode="assign">{value}</edit>' for name, value in edits]
        lines.append("  </match>")
    if interface:
        preferred = "".join(f"<string>{family}</string>" for family in interface)
        for name in ("sans-serif", "Sans Serif"):
            lines += ['  <match target="pattern">',
                      f'    <test name="family" qual="any"><string>{name}</string></test>',
                      f'    <edit name="family" mode="prepend" binding="strong">{preferred}</edit>',
                      "  </match>"]
    return ('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
            "<fontconfig>\n" + "".join(line + "\n" for line in lines) + "</fontconfig>\n")


def simple_glyph_flags(data, start):
    """The point flags of the simple TrueType glyph stored at `start` of the font file `data`,
    one a point with repeats expanded, where they are stored, and where the coordinates after
    them begin: (flags, flags_at, coordinates_at)."""
    contours = struct.unpack_from(">h", data, start)[0]
    assert contours > 0, "a simple glyph"
    at = start + 10
    points = struct.unpack_from(">H", data, at + 2 * (contours - 1))[0] + 1
    at += 2 * contours
    at += 2 + struct.unpack_from(">H", data, at)[0]  # the instructions
    flags_at = at
    flags = []
    while len(flags) < points:
        flag = data[at]
        at += 1
        repeat = 0
        if flag & 0x08:
            repeat = data[at]
            at += 1
        flags += [flag] * (repeat + 1)
    return flags, flags_at, at


if __name__ == "__main__":
    # usage: font_files.py [FOLDER...]: prints a fonts.conf that lists the folders alone.
    print(fonts_conf(sys.argv[1:]), end="")
