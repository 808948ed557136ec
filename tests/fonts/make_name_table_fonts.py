#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Writes the fonts and naming tables the tests of the naming-table reader and writer read.

usage: make_name_table_fonts.py OUTPUT_DIR

Fonts, whose glyphs are boxes as wide as the advance named (in thousandths of the em):
  single.ttf            "Typarium Single" Regular, 500, with a typographic family too
  collection.ttc        "Typarium First" Regular, 500; "Typarium Second" Bold, 700
  variable.ttf          "Typarium Variable" Regular, 600, a weight axis, named instances
  variable.ttc          face 0 single.ttf's, face 1 variable.ttf's
  odd_offsets.ttf       "Typarium Odd" Regular, 550: its naming table at an odd offset in the
                        file, its strings at odd offsets in the table
  language_tags.ttf     "Typarium Tagged" Regular, 650: a naming table of format 1, with names
                        under language tags
  no_names.ttf          a font without a naming table
  broken_names.ttf      single.ttf with past_the_end.name for its naming table
Naming tables alone (.name), the bytes of a font's table:
  platforms.name        family names in the Unicode, Macintosh and Windows platforms
  mac_beyond_ascii.name a Macintosh family name beyond ASCII beside a Windows one
  surrogates.name       a Windows family name beyond the Basic Multilingual Plane
  odd_offsets.name      odd_offsets.ttf's table
  language_tags.name    language_tags.ttf's table
  past_the_end.name     its first family record points past the table's end
  cut_in_records.name   cut off inside its records
Naming tables of families GDI lists cut to 31 characters (gdi_*.name), Windows family names
in US English unless said:
  gdi_long.name         a long family name
  gdi_cut.name          that name's first 31 characters
  gdi_short.name        "Alpha"
  gdi_two_languages.name    the long name, and a longer one in Japanese
  gdi_alike.name        the long name's first 31 characters followed by other words in German,
                        beside the long name
  gdi_alike_neither.name    the same German name, beside another in French
  gdi_typographic.name  a longer typographic family name beside the long family name
  gdi_other_platforms.name  longer family names of the Unicode and Macintosh platforms
  gdi_some_letters.name a name that shares only its first letters with the long one
"""
import io
import pathlib
import struct
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.ttLib import TTCollection, TTFont
from fontTools.ttLib.tables._n_a_m_e import makeName, table__n_a_m_e

from box_fonts import box_font

CHARS = "ab"


def font_of(data):
    return TTFont(io.BytesIO(data))


def saved(font):
    data = io.BytesIO()
    font.save(data)
    return data.getvalue()


def with_names(data, records, format_1_tags=None):
    """The font `data` with a naming table of `records` alone: (text, name id, platform,
    encoding, language). A language of 0x8000 and above names a tag of `format_1_tags`."""
    font = font_of(data)
    table = table__n_a_m_e()
    table.names = [makeName(text, name_id, platform, encoding, language)
                   for text, name_id, platform, encoding, language in records]
    if format_1_tags:
        table.names.sort()
    font["name"] = table
    result = saved(font)
    if not format_1_tags:
        return result
    return with_language_tags(result, format_1_tags)


def table_entries(data):
    """The table directory of a single font: [tag, checksum, offset, length] per table."""
    count = struct.unpack_from(">H", data, 4)[0]
    return [list(struct.unpack_from(">4sIII", data, 12 + 16 * i)) for i in range(count)]


def with_table(data, tag, content, pad_before=0):
    """The single font `data` with table `tag` replaced by `content`, placed last in the file
    after `pad_before` zero bytes (an odd count puts it at an odd offset)."""
    entries = table_entries(data)
    out = bytearray(data)
    while len(out) % 4:
        out.append(0)
    out += bytes(pad_before)
    for entry in entries:
        if entry[0] == tag:
            entry[2], entry[3] = len(out), len(content)
    out += content
    for i, entry in enumerate(entries):
        struct.pack_into(">4sIII", out, 12 + 16 * i, *entry)
    return bytes(out)


def name_table(data):
    for tag, _, offset, length in table_entries(data):
        if tag == b"name":
            return data[offset:offset + length]
    raise ValueError("no naming table")


def with_language_tags(data, tags):
    """The font `data` whose naming table becomes format 1, with `tags` as its language tags
    (language 0x8000 is the first)."""
    table = bytearray(name_table(data))
    count, storage = struct.unpack_from(">HH", table, 2)
    records_end = 6 + 12 * count
    strings = table[storage:]
    tag_records = b""
    for tag in tags:
        encoded = tag.encode("utf-16-be")
        tag_records += struct.pack(">HH", len(encoded), len(strings))
        strings += encoded
    header = struct.pack(">HHH", 1, count, records_end + 2 + len(tag_records))
    rebuilt = (header + table[6:records_end] + struct.pack(">H", len(tags)) + tag_records +
               strings)
    return with_table(data, b"name", bytes(rebuilt))


def string_offsets(table):
    count, storage = struct.unpack_from(">HH", table, 2)
    return [storage + struct.unpack_from(">H", table, 6 + 12 * i + 10)[0] for i in range(count)]


def variable(data, default_weight=400):
    """The font `data` with a weight axis and three named instances."""
    font = font_of(data)
    builder = FontBuilder(font=font)
    builder.setupFvar(axes=[("wght", 100, default_weight, 900, "Weight")],
                      instances=[{"location": {"wght": 100}, "stylename": "Thin"},
                                 {"location": {"wght": 400}, "stylename": "Regular"},
                                 {"location": {"wght": 900}, "stylename": "Black"}])
    builder.setupGvar({})
    return saved(font)


def collection(*faces):
    fonts = TTCollection()
    fonts.fonts = [font_of(face) for face in faces]
    data = io.BytesIO()
    fonts.save(data, shareTables=False)
    return data.getvalue()


def windows(text, name_id, language=0x409):
    return (text, name_id, 3, 1, language)


def mac(text, name_id):
    return (text, name_id, 1, 0, 0)


# The names tests/tst_gdi_names.cpp asks for.
LONG_NAME = "Typarium Long Family Name Past Thirty-One Characters"
CUT_NAME = LONG_NAME[:31]
JAPANESE = 0x411
GERMAN = 0x407
FRENCH = 0x40C


def gdi_name_tables(font):
    """Naming tables for the whole names of families GDI lists cut, made from `font`."""
    tables = {
        "long": [windows(LONG_NAME, 1)],
        "cut": [windows(CUT_NAME, 1)],
        "short": [windows("Alpha", 1)],
        "two_languages": [windows(LONG_NAME, 1),
                          windows("タイパリウム" + LONG_NAME, 1, language=JAPANESE)],
        "alike": [windows(CUT_NAME + " Deutsch", 1, language=GERMAN), windows(LONG_NAME, 1)],
        "alike_neither": [windows(CUT_NAME + " Deutsch", 1, language=GERMAN),
                          windows(CUT_NAME + " Français", 1, language=FRENCH)],
        "typographic": [windows(LONG_NAME + " Typographic", 16), windows(LONG_NAME, 1)],
        "other_platforms": [(LONG_NAME + " Unicode", 1, 0, 3, 0), mac(LONG_NAME + " Mac", 1)],
        "some_letters": [windows("Typarium Long Family Other", 1)],
    }
    return {f"gdi_{name}.name": name_table(with_names(font, records))
            for name, records in tables.items()}


def main(out):
    out.mkdir(parents=True, exist_ok=True)
    single = box_font("Typarium Single", CHARS, 500, typographic_family="Typarium Single Typo")
    first = box_font("Typarium First", CHARS, 500)
    second = with_names(box_font("Typarium Second", CHARS, 700),
                        [windows("Typarium Second", 1), windows("Bold", 2),
                         windows("Typarium Second Bold", 4)])
    variable_font = variable(box_font("Typarium Variable", CHARS, 600))

    # Macintosh strings of odd length stand before the Windows ones, whose offsets are then odd.
    odd = with_names(box_font("Typarium Odd", CHARS, 550),
                     [mac("Typarium Odd", 1), mac("Regular", 2), mac("Typarium Odd Regular", 4),
                      windows("Typarium Odd", 1), windows("Regular", 2),
                      windows("Typarium Odd Regular", 4)])
    odd = with_table(odd, b"name", name_table(odd), pad_before=1)
    odd_table = name_table(odd)
    assert any(offset % 2 for offset in string_offsets(odd_table)), "strings at odd offsets"
    assert [e[2] % 2 for e in table_entries(odd) if e[0] == b"name"] == [1], "table at odd offset"

    tagged = with_names(box_font("Typarium Tagged", CHARS, 650),
                        [windows("Typarium Tagged", 1), windows("Regular", 2),
                         windows("Typarium Tagged", 16, language=0x8000),
                         windows("Typarium Etikett", 1, language=0x8001),
                         windows("Typarium Tagged Regular", 4)],
                        format_1_tags=["en-x-typarium", "de-CH-1901"])
    no_names = font_of(first)
    del no_names["name"]

    files = {
        "single.ttf": single,
        "collection.ttc": collection(first, second),
        "variable.ttf": variable_font,
        "variable.ttc": collection(single, variable_font),
        "odd_offsets.ttf": odd,
        "language_tags.ttf": tagged,
        "no_names.ttf": saved(no_names),
    }

    platforms = with_names(first, [
        ("Typarium Unicode", 1, 0, 3, 0), ("Typarium Unicode Full", 4, 0, 3, 0),
        mac("Typarium Mac", 1), mac("Typarium Mac Typographic", 16),
        windows("Typarium Windows", 1), windows("Regular", 2),
        windows("Typarium Windows Full", 4), windows("Typarium Windows Typographic", 16),
        windows("Typarium Windows WWS", 21), windows("Typarium Windows", 1, language=0x407),
        windows("Typarium Mac", 1, language=0x40C)])
    beyond_ascii = with_names(first, [mac("Typarium Café", 1), windows("Typarium Café", 1)])
    surrogates = with_names(first, [windows("Typarium \U0001D4AE\U0001F600", 1)])
    past_the_end = bytearray(name_table(with_names(
        first, [windows("Typarium Lost", 1), windows("Typarium Found", 16)])))
    struct.pack_into(">H", past_the_end, 6 + 8, 0xFFF0)  # the first record's length
    files["broken_names.ttf"] = with_table(single, b"name", bytes(past_the_end))
    cut = name_table(platforms)[:6 + 12 * 3 + 5]
    files.update({
        "platforms.name": name_table(platforms),
        "mac_beyond_ascii.name": name_table(beyond_ascii),
        "surrogates.name": name_table(surrogates),
        "odd_offsets.name": odd_table,
        "language_tags.name": name_table(tagged),
        "past_the_end.name": bytes(past_the_end),
        "cut_in_records.name": cut,
    })
    files.update(gdi_name_tables(first))
    for name, data in files.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]))
