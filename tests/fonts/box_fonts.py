# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Tiny TrueType fonts whose every glyph is a box: what the tests' fixture fonts and the
benchmark's font sets are made of."""
import io
import pathlib

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def glyph_name(char):
    return "uni%04X" % ord(char)


def box_glyph(advance):
    """A solid box on the baseline, small enough that text covers less of a control than its
    background does, large enough to have pixels wholly in the text colour."""
    pen = TTGlyphPen(None)
    pen.moveTo((50, 0))
    pen.lineTo((50, 400))
    pen.lineTo((advance // 2, 400))
    pen.lineTo((advance // 2, 0))
    pen.closePath()
    return pen.glyph()


def box_font(family, chars, advance, typographic_family=None, special_glyphs=None,
             code_pages=None, postscript_name=None, vendor=None, weight=None, style="Regular",
             named_instances=0, symbol_names=False):
    """The bytes of a font whose every glyph is a box in a cell `advance` units wide, so
    families differ in width; `special_glyphs` maps characters to other glyphs. With a
    `postscript_name`, the naming table also holds the full name and unique identifier.
    `vendor` is the OS/2 vendor id, which fontconfig and Qt take for the foundry. With
    `named_instances`, a variable font: a weight axis and that many named instances on it,
    which fontconfig and Qt list as faces of their own (the outlines do not vary). With
    `symbol_names`, each glyph is named as a dingbat is ("a65" for "A"), as symbol fonts name
    the glyphs they draw in place of letters."""
    def name_of(char):
        return "a%d" % ord(char) if symbol_names else glyph_name(char)

    order = [".notdef"] + [name_of(c) for c in chars]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({ord(c): name_of(c) for c in chars})
    glyphs = {name: box_glyph(advance) for name in order}
    for char, glyph in (special_glyphs or {}).items():
        glyphs[name_of(char)] = glyph
    if " " in chars:
        glyphs[name_of(" ")] = TTGlyphPen(None).glyph()
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (advance, 50) for name in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    names = {"familyName": family, "styleName": style}
    if typographic_family:
        names["typographicFamily"] = typographic_family
        names["typographicSubfamily"] = "Regular"
    if postscript_name:
        names.update(uniqueFontIdentifier=family, fullName=family, psName=postscript_name)
    builder.setupNameTable(names)
    if named_instances:
        builder.setupFvar(
            [("wght", 100, 400, 900, "Weight")],
            [{"location": {"wght": 100 + 800 * i / max(1, named_instances - 1)},
              "stylename": "%s %d" % (style, i + 1)} for i in range(named_instances)])
        # FreeType takes a TrueType font for variable only with glyph variations, here none.
        builder.setupGvar({name: [] for name in order})
    os2 = dict(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    if code_pages is not None:
        os2["ulCodePageRange1"] = code_pages
    if vendor is not None:
        os2["achVendID"] = vendor
    if weight is not None:
        os2["usWeightClass"] = weight
    builder.setupOS2(**os2)
    builder.setupPost()
    data = io.BytesIO()
    builder.save(data)
    return data.getvalue()


def write_font(path, family, chars, advance, **options):
    """Writes box_font(family, chars, advance, **options) to `path`."""
    pathlib.Path(path).write_bytes(box_font(family, chars, advance, **options))
