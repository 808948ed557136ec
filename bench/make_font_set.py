#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Writes N tiny fonts, one family each ("Bench Family 00001" ...), and a fonts.conf that shows
fontconfig only them, then builds fontconfig's cache for them.

usage: make_font_set.py OUTPUT_DIR N [FAMILY_FORMAT]

FAMILY_FORMAT names family i (default "Bench Family %05d"); every name it gives must be as
long as the others.
"""
import os
import pathlib
import subprocess
import sys

# The fonts are built as the tests' fixture fonts are.
tests = pathlib.Path(__file__).resolve().parent.parent / "tests"
sys.path[:0] = [str(tests / "fonts"), str(tests / "support")]
from box_fonts import box_font  # noqa: E402
from font_files import fonts_conf  # noqa: E402

# Printable ASCII and Latin-1, as nearly every real text font has.
LATIN = [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xA1, 0x100)]


def encodings(text):
    """The forms a name takes in the naming table: Windows (UTF-16BE) and Macintosh."""
    return [text.encode("utf-16-be"), text.encode("mac-roman")]


def main():
    out = pathlib.Path(sys.argv[1])
    count = int(sys.argv[2])
    family_format = sys.argv[3] if len(sys.argv) > 3 else "Bench Family %05d"
    fonts = out / "fonts"
    done = out / "complete"
    if done.exists():
        return
    fonts.mkdir(parents=True, exist_ok=True)
    # One font compiled once; each copy differs in its names only, written over the bytes
    # of the first (FreeType and fontconfig do not check table checksums).
    template = box_font(family_format % 0, LATIN, 500, postscript_name="BenchFamily%05d" % 0)
    for i in range(1, count + 1):
        data = template
        for old, new in ((family_format % 0, family_format % i),
                         ("BenchFamily%05d" % 0, "BenchFamily%05d" % i)):
            for old_bytes, new_bytes in zip(encodings(old), encodings(new)):
                data = data.replace(old_bytes, new_bytes)
        (fonts / ("family-%05d.ttf" % i)).write_bytes(data)
    conf = out / "fonts.conf"
    conf.write_text(fonts_conf([fonts], out / "cache"))
    subprocess.run(["fc-cache", "-f"], env=dict(os.environ, FONTCONFIG_FILE=str(conf.resolve())),
                   check=True)
    done.write_text("ok\n")


if __name__ == "__main__":
    main()
