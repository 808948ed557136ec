#!/usr/bin/python3
"""Writes N tiny fonts, one family each ("Bench Family 00001" ...), and a fonts.conf that shows
fontconfig only them, then builds fontconfig's cache for them.

usage: make_font_set.py OUTPUT_DIR N [FAMILY_FORMAT]

FAMILY_FORMAT names family i (default "Bench Family %05d"); every name it gives must be as
long as the others.
"""
import io
import os
import pathlib
import subprocess
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

# Printable ASCII and Latin-1, as nearly every real text font has.
LATIN = [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xA1, 0x100)]


def base_font(family, postscript_name):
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
    builder.setupNameTable({"familyName": family, "styleName": "Regular",
                            "uniqueFontIdentifier": family, "fullName": family,
                            "psName": postscript_name})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    data = io.BytesIO()
    builder.save(data)
    return data.getvalue()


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
    template = base_font(family_format % 0, "BenchFamily%05d" % 0)
    for i in range(1, count + 1):
        data = template
        for old, new in ((family_format % 0, family_format % i),
                         ("BenchFamily%05d" % 0, "BenchFamily%05d" % i)):
            for old_bytes, new_bytes in zip(encodings(old), encodings(new)):
                data = data.replace(old_bytes, new_bytes)
        (fonts / ("family-%05d.ttf" % i)).write_bytes(data)
    conf = out / "fonts.conf"
    conf.write_text(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{fonts.resolve()}</dir>
  <cachedir>{(out / "cache").resolve()}</cachedir>
</fontconfig>
""")
    subprocess.run(["fc-cache", "-f"], env=dict(os.environ, FONTCONFIG_FILE=str(conf.resolve())),
                   check=True)
    done.write_text("ok\n")


if __name__ == "__main__":
    main()
