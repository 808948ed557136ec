#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Writes the tiny fonts the tests use, and a fonts.conf that shows fontconfig only them.

usage: make_fixture_fonts.py OUTPUT_DIR

OUTPUT_DIR/installed/  fonts the tests start with
OUTPUT_DIR/late/       a font a test copies in while the program runs
OUTPUT_DIR/literal/    families whose names Qt would read as more than a name
OUTPUT_DIR/variable/   such a family of two variable fonts with many named instances each
OUTPUT_DIR/charsets/   a font that covers two Windows character sets
OUTPUT_DIR/damaged/    a font with one damaged glyph, which FreeType fails to render
OUTPUT_DIR/twins/      families that two foundries provide, one of them damaged in two
OUTPUT_DIR/styles/     a family in two styles, its bold face damaged; two families without "g"
OUTPUT_DIR/turncoat/   one family's font twice: drawing letters, and drawing symbols in their
                       place (a test puts one where the other was)
OUTPUT_DIR/case/       two families whose names differ only in letter case
OUTPUT_DIR/bitmap/     a bitmap font of one size (BDF)
OUTPUT_DIR/opentype/   a font of Thaana letters without OpenType tables, which Qt 6.4 needs
                       to shape Thaana
OUTPUT_DIR/windows/    fonts the Windows checks install: one marked for the
                       Japanese code page (GDI adds a vertical "@" form), one whose name is
                       longer than GDI's 31 characters, one with an absurdly large glyph
OUTPUT_DIR/fonts.conf  lists OUTPUT_DIR/installed alone, with its cache next to it
OUTPUT_DIR/damaged.conf  lists OUTPUT_DIR/installed and OUTPUT_DIR/damaged
OUTPUT_DIR/damaged-interface.conf  as damaged.conf, with the damaged font as sans-serif
OUTPUT_DIR/names.conf  lists OUTPUT_DIR/installed, literal, twins, case and bitmap
"""
import pathlib
import shutil
import struct
import sys

from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.scaleUpem import scale_upem

from box_fonts import glyph_name, write_font

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from font_files import fonts_conf, simple_glyph_flags  # noqa: E402

PRINTABLE_ASCII = [chr(c) for c in range(0x20, 0x7F)]
LATIN_EXTRA = list("ÜüÏïØøÉéÅå")
CYRILLIC = [chr(c) for c in range(0x410, 0x450)]
PRIVATE_USE = [chr(c) for c in range(0xE000, 0xE010)]
ONLY_DAMAGED = "\u014b"
THAANA = [chr(c) for c in range(0x780, 0x7A6)]


def zigzag_glyph(points):
    """One contour of `points` points whose x coordinates alternate 300 units apart, so every
    x after the first is stored as a 16-bit delta."""
    pen = TTGlyphPen(None)
    pen.moveTo((50, 0))
    for i in range(1, points):
        pen.lineTo((50 + 300 * (i % 2), 10 * i))
    pen.closePath()
    return pen.glyph()


# Qt's interface font asks for "Sans Serif", other programs for "sans-serif".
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
    flags, _, at = simple_glyph_flags(data, start)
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


def write_huge_glyph_font(path, family, chars, advance, char, ems=1000):
    """A font like write_font()'s, but of 16 units per em, whose glyph of `char` is a box
    reaching `ems` ems (16,000 units by default) from its origin each way: a sound outline,
    absurdly large. Drawn at 25 pt, the default's image would be some 65,000 pixels each way."""
    write_font(path, family, chars, advance)
    font = TTFont(str(path))
    scale_upem(font, 16)
    reach = 16 * ems
    pen = TTGlyphPen(None)
    pen.moveTo((-reach, -reach))
    pen.lineTo((-reach, reach))
    pen.lineTo((reach, reach))
    pen.lineTo((reach, -reach))
    pen.closePath()
    font["glyf"][glyph_name(char)] = pen.glyph()
    font.save(str(path))


def write_bitmap_font(path, family, chars, pixels):
    """A BDF font of one size, `pixels` high, whose every glyph is a box in a cell 8 pixels
    wide.
    fontconfig lists it where its configuration does not reject bitmap fonts (Debian's does,
    the tests' does not)."""
    width = 8
    ascent = pixels * 3 // 4
    lines = [
        "STARTFONT 2.1",
        f"FONT -typarium-{family}-Medium-R-Normal--{pixels}-{pixels * 10}-75-75-C-{width * 10}"
        "-ISO10646-1",
        f"SIZE {pixels} 75 75",
        f"FONTBOUNDINGBOX {width} {pixels} 0 {ascent - pixels}",
        "STARTPROPERTIES 10",
        'FOUNDRY "Typarium"',
        f'FAMILY_NAME "{family}"',
        'WEIGHT_NAME "Medium"',
        'SLANT "R"',
        f"PIXEL_SIZE {pixels}",
        f"POINT_SIZE {pixels * 10}",
        f"FONT_ASCENT {ascent}",
        f"FONT_DESCENT {pixels - ascent}",
        # FreeType gives a BDF font a Unicode character map only when these say so.
        'CHARSET_REGISTRY "ISO10646"',
        'CHARSET_ENCODING "1"',
        "ENDPROPERTIES",
        f"CHARS {len(chars)}",
    ]
    row = "7E"  # six pixels in the middle of the cell
    for char in chars:
        lines += [f"STARTCHAR {glyph_name(char)}", f"ENCODING {ord(char)}",
                  f"SWIDTH {width * 72000 // (pixels * 75)} 0", f"DWIDTH {width} 0",
                  f"BBX {width} {pixels} 0 {ascent - pixels}", "BITMAP"]
        box = pixels // 4
        rows = [row if box <= y < pixels - box and char != " " else "00" for y in range(pixels)]
        lines += rows + ["ENDCHAR"]
    lines.append("ENDFONT")
    pathlib.Path(path).write_text("\n".join(lines) + "\n")


def main():
    out = pathlib.Path(sys.argv[1])
    installed = out / "installed"
    late = out / "late"
    literal = out / "literal"
    charsets = out / "charsets"
    damaged = out / "damaged"
    twins = out / "twins"
    case = out / "case"
    bitmap = out / "bitmap"
    opentype = out / "opentype"
    variable = out / "variable"
    windows = out / "windows"
    styles = out / "styles"
    turncoat = out / "turncoat"
    for folder in (installed, late, literal, variable, charsets, damaged, twins, case, bitmap,
                   windows, styles, turncoat, opentype):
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
    # Qt's other generic names; "Monospace" from two foundries, which Qt names apart.
    write_font(literal / "serif.ttf", "Serif", latin, 350)
    write_font(literal / "monospace-aaaa.ttf", "Monospace", latin, 400, vendor="AAAA")
    write_font(literal / "monospace-bbbb.ttf", "Monospace", latin, 1000, vendor="BBBB")
    # fontconfig lists each named instance as a font of its own, with the instance in the face
    # index's upper bits; Qt adds every instance of a variable font given to it.
    write_font(variable / "variable.ttf", "Typarium [Variable]", latin, 250, named_instances=100)
    write_font(variable / "variable-italic.ttf", "Typarium [Variable]", latin, 250,
               style="Italic", named_instances=100)
    # Code pages 1252 (Latin 1) and 1251 (Cyrillic): GDI reports one entry per character set.
    write_font(charsets / "two-charsets.ttf", "Typarium Two Charsets", latin + CYRILLIC, 600,
               code_pages=(1 << 0) | (1 << 2))
    # Its "g" fails to render; its name has a "g", so the menu draws that glyph too. So does
    # its "ŋ", which no other fixture font has.
    write_font(damaged / "damaged.ttf", "Typarium Damaged", latin + [ONLY_DAMAGED], 600,
               special_glyphs={"g": zigzag_glyph(40), ONLY_DAMAGED: zigzag_glyph(40)})
    damage_glyph(damaged / "damaged.ttf", "g")
    damage_glyph(damaged / "damaged.ttf", ONLY_DAMAGED)
    # One family name, two foundries (OS/2 vendor ids), two widths: Qt lists "Typarium Twin
    # [AAAA]" and "Typarium Twin [BBBB]", fontconfig "Typarium Twin".
    write_font(twins / "twin-aaaa.ttf", "Typarium Twin", latin, 400, vendor="AAAA")
    write_font(twins / "twin-bbbb.ttf", "Typarium Twin", latin, 1000, vendor="BBBB")
    # Twins of which one foundry's fails to render "g". Qt picks the foundry whose weight
    # matches the one asked for (normal): the damaged font in the first pair, the sound one in
    # the second.
    damaged_g = {"g": zigzag_glyph(40)}
    write_font(twins / "damaged-twin-dddd.ttf", "Typarium Damaged Twin", latin, 600,
               special_glyphs=damaged_g, vendor="DDDD", weight=400)
    write_font(twins / "damaged-twin-ssss.ttf", "Typarium Damaged Twin", latin, 800,
               vendor="SSSS", weight=500)
    write_font(twins / "sound-twin-dddd.ttf", "Typarium Sound Twin", latin, 600,
               special_glyphs=damaged_g, vendor="DDDD", weight=500)
    write_font(twins / "sound-twin-ssss.ttf", "Typarium Sound Twin", latin, 800,
               vendor="SSSS", weight=400)
    for name in ("damaged-twin-dddd.ttf", "sound-twin-dddd.ttf"):
        damage_glyph(twins / name, "g")
    # One family in two styles whose bold face fails to render "g": Qt draws only the regular
    # face for a font of normal weight.
    write_font(styles / "styled-regular.ttf", "Typarium Styled", latin, 600, weight=400)
    write_font(styles / "styled-bold.ttf", "Typarium Styled", latin, 600, special_glyphs=damaged_g,
               weight=700, style="Bold")
    damage_glyph(styles / "styled-bold.ttf", "g")
    # Its glyphs named for their letters, then for dingbats: a symbol font by its names.
    write_font(turncoat / "turncoat-letters.ttf", "Typarium Turncoat", latin, 600)
    write_font(turncoat / "turncoat-symbols.ttf", "Typarium Turncoat", latin, 600,
               symbol_names=True)
    # Families without a "g", one with a bold face only: Qt asks for the fallback's face of
    # the style the face it lacks "g" in has, the damaged bold one, and another with a regular
    # face only, for which it asks for the sound regular one.
    no_g = [character for character in latin if character != "g"]
    write_font(styles / "heavy-bold.ttf", "Typarium Heavy", no_g, 640, weight=700, style="Bold")
    write_font(styles / "plain-regular.ttf", "Typarium Plain", no_g, 560, weight=400)
    # Names that differ only in case: Qt takes them for one family and draws one face.
    write_font(case / "case-upper.ttf", "Typarium Case", latin, 400)
    write_font(case / "case-lower.ttf", "typarium case", latin, 1000)
    write_bitmap_font(bitmap / "bitmap.bdf", "Typarium Bitmap", PRINTABLE_ASCII, 16)
    # Thaana letters (and space), no GSUB table: Qt 6.4 lays Thaana out only in a face whose
    # GSUB table names the script, and draws boxes where no face has one.
    write_font(opentype / "thaana.ttf", "Typarium Thaana", THAANA + [" "], 720)
    # Code pages 1252 and 932 (Japanese, bit 17): GDI lists "@Typarium Vertical" beside it.
    write_font(windows / "vertical.ttf", "Typarium Vertical", latin, 620,
               code_pages=(1 << 0) | (1 << 17))
    # 42 characters: GDI lists it as its first 31.
    write_font(windows / "long-name.ttf", "Typarium Family Name Longer Than GDI Keeps", latin, 720)
    # Its "g" is absurdly large; its name has a "g", so the menu draws that glyph too.
    write_huge_glyph_font(windows / "huge-glyph.ttf", "Typarium Huge Glyph", latin, 580, "g")

    # Fonts rewritten in place leave their folder's time as it was, by which fontconfig would
    # take a cache made from the old fonts for the new ones.
    cache = out / "cache"
    shutil.rmtree(cache, ignore_errors=True)
    (out / "fonts.conf").write_text(fonts_conf([installed], cache, no_rescan=True))
    (out / "damaged.conf").write_text(fonts_conf([installed, damaged], cache, no_rescan=True))
    # The damaged font as the default sans-serif, which Qt's interface font resolves to.
    (out / "damaged-interface.conf").write_text(
        fonts_conf([installed, damaged], cache, no_rescan=True, interface=["Typarium Damaged"]))
    (out / "names.conf").write_text(
        fonts_conf([installed, literal, twins, case, bitmap], cache, no_rescan=True))


if __name__ == "__main__":
    main()
