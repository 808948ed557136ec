# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Writes a copy of each TrueType font given with its glyph names dropped (a version 3 'post'
table), as many fonts ship: nothing in such a copy names what its glyphs draw.
usage: strip_glyph_names.py FOLDER FONT..."""
import pathlib
import sys

from fontTools.ttLib import TTFont


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for path in map(pathlib.Path, sys.argv[2:]):
        font = TTFont(path)
        font["post"].formatType = 3.0
        font.save(folder / path.name)


if __name__ == "__main__":
    main()
