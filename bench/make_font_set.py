#!/usr/bin/python3
"""Writes N tiny fonts, one family each ("Bench Family 00001" ...), and a fonts.conf that shows
fontconfig only them, then builds fontconfig's cache for them.

usage: make_font_set.py OUTPUT_DIR N
"""
import os
import pathlib
import subprocess
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

# Printable ASCII and Latin-1, as nearly every real text font has.
LATIN = [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xA1, 0x100)]


def base_font():
    order = [".notdef"] + ["uni%04X" % ord(c) for c in LATIN]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({ord(c): "uni%04X" % ord(c) for c in LATIN})
    glyphs = {}
    for name in order:
        pen = TTGlyphPen(None)
        if name != "uni0020":
            pen.moveTo((50, 0))
            pen.lineTo((50, 500))
            pen.lineTo((400, 500))
            pen.lineTo((400, 0))
            pen.closePath()
        glyphs[name] = pen.glyph()
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (500, 50) for name in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Bench Family", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    return builder.font


def main():
    out = pathlib.Path(sys.argv[1])
    count = int(sys.argv[2])
    fonts = out / "fonts"
    done = out / "complete"
    if done.exists():
        return
    fonts.mkdir(parents=True, exist_ok=True)
    font = base_font()
    for i in range(1, count + 1):
        family = "Bench Family %05d" % i
        for record in font["name"].names:
            if record.nameID in (1, 4):
                record.string = family
            elif record.nameID == 6:
                record.string = "BenchFamily%05d" % i
        font.save(str(fonts / ("family-%05d.ttf" % i)))
    conf = out / "fonts.conf"
    conf.write_text(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{fonts.resolve()}</dir>
  <cachedir>{(out / "cache").resolve()}</cachedir>
</fontconfig>
""")
    subprocess.run(["fc-cache", "-f"], env=dict(os.environ, FONTCONFIG_FILE=str(conf)), check=True)
    done.write_text("ok\n")


if __name__ == "__main__":
    main()
