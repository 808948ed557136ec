#!/usr/bin/python3
"""Writes the tiny fonts the tests use, and a fonts.conf that shows fontconfig only them.

usage: make_fixture_fonts.py OUTPUT_DIR

OUTPUT_DIR/installed/  fonts the tests start with
OUTPUT_DIR/late/       a font a test copies in while the program runs
OUTPUT_DIR/literal/    families whose names Qt would read as more than a name
OUTPUT_DIR/charsets/   a font that covers two Windows character sets
OUTPUT_DIR/damaged/    a font with one damaged glyph, which FreeType fails to render
OUTPUT_DIR/fonts.conf  lists OUTPUT_DIR/installed alone, with its cache next to it
OUTPUT_DIR/damaged.conf  lists OUTPUT_DIR/installed and OUTPUT_DIR/damaged
"""
import pathlib
import struct
import sys

from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

from box_fonts import fonts_conf, glyph_name, write_font

PRINTABLE_ASCII = [chr(c) for c in range(0x20, 0x7F)]
LATIN_EXTRA = list("ÜüÏïØøÉéÅå")
CYRILLIC = [chr(c) for c in range(0x410, 0x450)]
PRIVATE_USE = [chr(c) for c in range(0xE000, 0xE010)]


def zigzag_glyph(points):
    """One contour of `points` points whose x coordinates alternate 300 units apart, so every
    x after the first is stored as a 16-bit delta."""
    pen = TTGlyphPen(None)
    pen.moveTo((50, 0))
    for i in range(1, points):
        pen.lineTo((50 + 300 * (i % 2), 10 * i))
    pen.closePath()
    return pen.glyph()


def damage_glyph(path, char):
    """Overwrites, in the font file at `path`, every x coordinate of the glyph of `char` that is
    stored as a 16-bit delta with +32767. The outline then spans more than a million units:
    it loads, but FreeType's renderer fails on it (Raster_Overflow) at every size, which Qt
    6.4 answers by copying from a null bitmap."""
    font = TTFont(str(path))
    glyph_index = font.getGlyphOrder().index(glyph_name(char))
    start = font.reader.tables["glyf"].offset + font["loca"][glyph_index]
    data = bytearray(pathlib.Path(path).read_bytes())
    font.close()
    contours = struct.unpack_from(">h", data, start)[0]
    assert contours > 0, "a simple glyph"
    at = start + 10
    points = struct.unpack_from(">H", data, at + 2 * (contours - 1))[0] + 1
    at += 2 * contours
    at += 2 + struct.unpack_from(">H", data, at)[0]  # the instructions
    flags = []
    while len(flags) < points:
        flag = data[at]
        at += 1
        repeat = 0
        if flag & 0x08:
            repeat = data[at]
            at += 1
        flags += [flag] * (repeat + 1)
    damaged = 0
    for flag in flags:
        if flag & 0x02:  # a one-byte delta
            at += 1
        elif not flag & 0x10:  # a 16-bit delta
            struct.pack_into(">h", data, at, 32767)
            at += 2
            damaged += 1
    assert damaged > 0, "no 16-bit x delta to damage"
    pathlib.Path(path).write_bytes(bytes(data))


def main():
    out = pathlib.Path(sys.argv[1])
    installed = out / "installed"
    late = out / "late"
    literal = out / "literal"
    charsets = out / "charsets"
    damaged = out / "damaged"
    for folder in (installed, late, literal, charsets, damaged):
        folder.mkdir(parents=True, exist_ok=True)
    latin = PRINTABLE_ASCII + LATIN_EXTRA

    write_font(installed / "sans.ttf", "Typarium Sans", latin, 550)
    write_font(installed / "alpha.ttf", "Typarium Alpha", latin, 500)
    write_font(installed / "beta.ttf", "Typarium Beta", latin, 700)
    write_font(installed / "gamma.ttf", "Typarium Gamma", latin, 900)
    write_font(installed / "unicode.ttf", "Typarium Ünïcødé", latin, 600)
    # Reported with two family names whose first is "Typarium Alpha": fontconfig lists it
    # apart from alpha.ttf, so "Typarium Alpha" is reported twice.
    write_font(installed / "alpha-wide.ttf", "Typarium Alpha Wide", latin, 800,
               typographic_family="Typarium Alpha")
    # Draws no Latin letter at all.
    write_font(installed / "symbols.ttf", "Typarium Symbols", PRIVATE_USE, 600)
    write_font(late / "late.ttf", "Typarium Late", latin, 650)
    # Qt reads "Name [Foundry]" as a family and a foundry, and "Sans Serif" as its own alias.
    write_font(literal / "bracket.ttf", "Typarium [Bracket]", latin, 750)
    write_font(literal / "sans-serif.ttf", "Sans Serif", latin, 850)
    write_font(literal / "comma.ttf", "Typarium, Comma", latin, 450)
    write_font(literal / "quoted.ttf", 'Typarium "Quoted"', latin, 950)
    # Code pages 1252 (Latin 1) and 1251 (Cyrillic): GDI reports one entry per character set.
    write_font(charsets / "two-charsets.ttf", "Typarium Two Charsets", latin + CYRILLIC, 600,
               code_pages=(1 << 0) | (1 << 2))
    # Its "g" fails to render; its name has a "g", so the menu draws that glyph too.
    write_font(damaged / "damaged.ttf", "Typarium Damaged", latin, 600,
               special_glyphs={"g": zigzag_glyph(40)})
    damage_glyph(damaged / "damaged.ttf", "g")

    cache = out / "cache"
    (out / "fonts.conf").write_text(fonts_conf([installed], cache, no_rescan=True))
    (out / "damaged.conf").write_text(fonts_conf([installed, damaged], cache, no_rescan=True))


if __name__ == "__main__":
    main()
