#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Writes a corpus of damaged fonts made from the fixture fonts, the same for the same seed.

usage: make_damaged_corpus.py OUTPUT_DIR [COUNT [SEED]]

Two sound fonts are built first, as the fixture generator builds its fonts: a TrueType one
(glyf) and a CFF-based one (CFF ), each with the fixture's box glyphs and, for the letters of
the corpus family names, outlines of many points whose deltas are stored at full width. Each
corpus font is one of them under a family name of its own ("Typarium Fuzz 007"), damaged in
one of two ways:

- bytes: a few bytes of one of glyf, loca, hmtx, maxp, cmap, head (TrueType) or CFF , hmtx,
  maxp, cmap, head (CFF) set to random or boundary values;
- extreme: the outline of one letter pushed to extremes, the way a damaged file makes FreeType
  read an outline a million units wide: deltas or charstring operands set to the largest
  values their encoding holds, or (TrueType) the point flags rewritten so that the bytes after
  them are read as full-width deltas. Random bytes rarely reach the fault FreeType's renderer
  answers with Raster_Overflow; these do.

OUTPUT_DIR/fonts/fuzz-NNN.ttf|otf  the corpus
OUTPUT_DIR/corpus.tsv              index, file, family, kind, what was damaged
"""
import pathlib
import random
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "fonts"))
import make_fixture_fonts as fixture  # noqa: E402
from font_files import simple_glyph_flags  # noqa: E402

from fontTools.fontBuilder import FontBuilder  # noqa: E402
from fontTools.misc.psCharStrings import T2CharString  # noqa: E402
from fontTools.pens.ttGlyphPen import TTGlyphPen  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

PLACEHOLDER = "QQQ"
BASE_FAMILY = "Typarium Fuzz " + PLACEHOLDER
LATIN = fixture.PRINTABLE_ASCII + fixture.LATIN_EXTRA
# Letters of "Typarium Fuzz": the family menu draws them too.
WIDE_LETTERS = "amuzg"  # x deltas at full width
TALL_LETTERS = "Fpry"  # y deltas at full width
POINTS = 40
# An operand CFF stores as 16.16 fixed (five bytes), so it can be set to any value in place.
CFF_STEP = 300.5


def wide_zigzag(points):
    return fixture.zigzag_glyph(points)


def tall_zigzag(points):
    """As fixture.zigzag_glyph, with the roles of x and y exchanged."""
    pen = TTGlyphPen(None)
    pen.moveTo((50, 0))
    for i in range(1, points):
        pen.lineTo((50 + 10 * i, 300 * (i % 2)))
    pen.closePath()
    return pen.glyph()


def truetype_base(path):
    specials = {c: wide_zigzag(POINTS) for c in WIDE_LETTERS}
    specials.update({c: tall_zigzag(POINTS) for c in TALL_LETTERS})
    fixture.write_font(path, BASE_FAMILY, LATIN, 600, special_glyphs=specials)


def cff_program(advance, char):
    if char in WIDE_LETTERS or char in TALL_LETTERS:
        program = [advance, 50, 0, "rmoveto"]
        for i in range(1, POINTS):
            step = CFF_STEP if i % 2 else -CFF_STEP
            program += [step, 10, "rlineto"] if char in WIDE_LETTERS else [10, step, "rlineto"]
        return program + ["endchar"]
    if char == " ":
        return [advance, "endchar"]
    half = advance // 2
    return [advance, 50, 0, "rmoveto", 0, 400, "rlineto", half - 50, 0, "rlineto",
            0, -400, "rlineto", "endchar"]


def cff_base(path):
    advance = 600
    order = [".notdef"] + [fixture.glyph_name(c) for c in LATIN]
    builder = FontBuilder(1000, isTTF=False)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({ord(c): fixture.glyph_name(c) for c in LATIN})
    strings = {".notdef": T2CharString(program=cff_program(advance, "."))}
    for char in LATIN:
        strings[fixture.glyph_name(char)] = T2CharString(program=cff_program(advance, char))
    builder.setupCFF("TypariumFuzz" + PLACEHOLDER, {"FullName": BASE_FAMILY}, strings, {})
    builder.setupHorizontalMetrics({name: (advance, 50) for name in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": BASE_FAMILY, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    builder.save(str(path))


class Base:
    """A sound font as bytes, with where its tables and its letters' outlines are."""

    def __init__(self, path, suffix):
        self.suffix = suffix
        self.data = path.read_bytes()
        font = TTFont(str(path))
        self.tables = {tag: (entry.offset, entry.length)
                       for tag, entry in font.reader.tables.items()}
        self.is_cff = "CFF " in self.tables
        self.deltas = {}  # letter -> offsets of its full-width deltas (or CFF operands)
        self.flags = {}  # letter -> (offset, count) of its point flags (TrueType)
        order = font.getGlyphOrder()
        for char in WIDE_LETTERS + TALL_LETTERS:
            if self.is_cff:
                self.deltas[char] = self.cff_operands(font, char)
            else:
                self.truetype_points(font, order.index(fixture.glyph_name(char)), char)
        font.close()
        self.placeholders = [i for i in range(len(self.data)) if self.matches_placeholder(i)]
        assert self.placeholders, "the family name is not in the file"

    def matches_placeholder(self, at):
        for encoded in (PLACEHOLDER.encode("ascii"), PLACEHOLDER.encode("utf-16-be")):
            if self.data.startswith(encoded, at):
                return True
        return False

    def truetype_points(self, font, glyph_index, char):
        """Offsets of the 16-bit deltas of one simple glyph, as fixture.damage_glyph reads them."""
        data = self.data
        start = self.tables["glyf"][0] + font["loca"][glyph_index]
        flags, flags_at, at = simple_glyph_flags(data, start)
        self.flags[char] = (flags_at, at - flags_at)
        offsets = []
        for short, same in ((0x02, 0x10), (0x04, 0x20)):  # the x deltas, then the y deltas
            for flag in flags:
                if flag & short:
                    at += 1
                elif not flag & same:
                    if (short == 0x02) == (char in WIDE_LETTERS):
                        offsets.append(at)
                    at += 2
        self.deltas[char] = offsets

    def cff_operands(self, font, char):
        """Offsets of the fixed operands of one letter's charstring."""
        offset, _ = self.tables["CFF "]
        top = font["CFF "].cff.topDictIndex[0]
        index_at = offset + top.rawDict["CharStrings"]
        count = struct.unpack_from(">H", self.data, index_at)[0]
        size = self.data[index_at + 2]

        def entry(i):
            at = index_at + 3 + i * size
            return int.from_bytes(self.data[at:at + size], "big")

        glyph = font.getGlyphOrder().index(fixture.glyph_name(char))
        data_at = index_at + 3 + (count + 1) * size - 1
        start, end = data_at + entry(glyph), data_at + entry(glyph + 1)
        own = []
        for value in (CFF_STEP, -CFF_STEP):
            pattern = b"\xff" + struct.pack(">i", int(value * 65536))
            at = self.data.find(pattern, start, end)
            while at >= 0:
                own.append(at + 1)
                at = self.data.find(pattern, at + 1, end)
        assert own, "no fixed operand in " + fixture.glyph_name(char)
        return sorted(own)


def damage_bytes(rng, base, data):
    tags = ["CFF ", "hmtx", "maxp", "cmap", "head"] if base.is_cff else \
        ["glyf", "loca", "hmtx", "maxp", "cmap", "head"]
    tag = rng.choice(tags)
    offset, length = base.tables[tag]
    changed = []
    for _ in range(rng.randint(1, 6)):
        at = offset + rng.randrange(length)
        how = rng.choice(["random", "flip", "zero", "ones", "max", "min"])
        data[at] = {"random": rng.randrange(256), "flip": data[at] ^ (1 << rng.randrange(8)),
                    "zero": 0, "ones": 0xFF, "max": 0x7F, "min": 0x80}[how]
        changed.append(f"{at - offset}:{how}")
    return f"{tag.strip()} {' '.join(changed)}"


def extreme_value(rng, how, i):
    if how == "max":
        return 32767
    if how == "min":
        return -32768
    if how == "alternating":
        return 32767 if i % 2 == 0 else -32768
    return rng.choice([1, -1]) * rng.randint(8192, 32767)


def damage_outline(rng, base, data):
    char = rng.choice(WIDE_LETTERS + TALL_LETTERS)
    how = rng.choice(["max", "min", "alternating", "large"])
    offsets = base.deltas[char]
    chosen = sorted(rng.sample(offsets, rng.randint(1, len(offsets))))
    if base.is_cff:
        for i, at in enumerate(chosen):
            value = extreme_value(rng, how, i)
            struct.pack_into(">i", data, at, max(-0x80000000, min(0x7FFFFFFF, value * 65536)))
        return f"CFF {char} {how} {len(chosen)}/{len(offsets)} operands"
    if rng.random() < 0.25:
        # The flags: short deltas read as full-width ones, so the bytes after them are read as
        # coordinates.
        at, count = base.flags[char]
        cleared = 0
        for i in range(at, at + count):
            if rng.random() < 0.5:
                data[i] &= ~0x36 & 0xFF
                cleared += 1
        return f"glyf {char} flags {cleared}/{count}"
    for i, at in enumerate(chosen):
        struct.pack_into(">h", data, at, extreme_value(rng, how, i))
    return f"glyf {char} {how} {len(chosen)}/{len(offsets)} deltas"


def font_with_characters_on(source, path, family, characters, letter):
    """Writes to `path` the font `source` under `family`, with `characters` mapped to the glyph
    of `letter` as well; the other tables, the outlines among them, are copied byte for byte."""
    font = TTFont(str(source), lazy=True)
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap.update({ord(char): fixture.glyph_name(letter) for char in characters})
    names = font["name"]
    names.names = []
    postscript = "".join(c for c in family if c.isascii() and c.isalnum())
    for name_id, value in ((1, family), (2, "Regular"), (3, family), (4, family),
                           (6, postscript)):
        names.setName(value, name_id, 3, 1, 0x409)
    font.save(str(path))
    font.close()


def main():
    out = pathlib.Path(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    fonts = out / "fonts"
    fonts.mkdir(parents=True, exist_ok=True)
    for old in fonts.glob("fuzz-*"):
        old.unlink()
    work = out / "base"
    work.mkdir(exist_ok=True)
    truetype_base(work / "base.ttf")
    cff_base(work / "base.otf")
    bases = [Base(work / "base.ttf", "ttf"), Base(work / "base.otf", "otf")]

    rng = random.Random(seed)
    lines = []
    for index in range(count):
        base = bases[index % 3 == 2]  # one in three is CFF-based
        data = bytearray(base.data)
        number = f"{index:03d}"
        for at in base.placeholders:
            wide = data[at:at + 2] == b"\x00Q"
            for i, digit in enumerate(number):
                if wide:
                    data[at + 2 * i + 1] = ord(digit)
                else:
                    data[at + i] = ord(digit)
        kind = "extreme" if rng.random() < 0.45 else "bytes"
        what = damage_outline(rng, base, data) if kind == "extreme" else \
            damage_bytes(rng, base, data)
        name = f"fuzz-{number}.{base.suffix}"
        (fonts / name).write_bytes(bytes(data))
        lines.append(f"{index}\t{name}\tTyparium Fuzz {number}\t{kind}\t{what}")
    (out / "corpus.tsv").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
