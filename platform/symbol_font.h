// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QString>
#include <functional>

// A symbol font draws symbols of its own in place of the letters and digits typed: Wingdings
// draws a pointing hand for "G", D050000L a star for "A", Standard Symbols PS an Eta for
// "H". Such a font cannot stand in for text, and its name drawn in it cannot be read.
//
// A face is one when
// - its only character map is a Microsoft Symbol subtable (platform 3, encoding 0), which
//   maps the private code points U+F020-U+F0FF and which Qt and Windows reach for the typed
//   U+0020-U+00FF; or
// - the names of the glyphs it draws for the code points of the Latin letters and the digits
//   are, mostly, not those letters and digits ("a105", "Eta" where "one", "H" are due);
// - where it has no glyph names to tell: when the font itself says it covers the symbol
//   character set (bit 31 of ulCodePageRange1 in its OS/2 table; on Windows, GDI's
//   SYMBOL_CHARSET); else it is taken to draw its letters as letters.
struct SymbolVerdict {
    bool symbol = false;
    // What told it, for the fonts log: "a Microsoft Symbol character map", ...
    QString reason;
    // Whether nothing in the font told, so that it was taken to draw its letters as letters.
    bool assumed = false;
};

// What the glyph names of a face say of the glyphs it draws for the Latin letters and the
// digits. `glyph_name(code_point)` gives the name of the glyph drawn for the code point, empty
// where none is drawn or the glyph has no name. A name of the Adobe Glyph List for the
// character ("A", "one"), its "uniXXXX" or "uXXXX" form, or either with a suffix after a dot
// ("one.lf") names the character itself; a name that is only a number, with or without a
// prefix such as "glyph" or "cid", names nothing. The names say symbols when most glyphs whose
// names say something are named otherwise, letters when most are named for their
// characters, and nothing when fewer than 8 glyphs have a name that says something.
enum class GlyphNamesSay { letters, symbols, nothing };
GlyphNamesSay what_glyph_names_say(const std::function<QString(char32_t)>& glyph_name);

// Whether the installed `family` is a symbol font: one of its fonts (those the system lists
// under that exact name) is. Remembered per family and its fonts for the run; the verdict
// and its reason are written to the fonts log the first time.
SymbolVerdict symbol_family(const QString& family);
bool is_symbol_family(const QString& family);

// Whether the face of the installed `family` that is drawn for the style name `style` is a
// symbol font: symbol_family() asked of those of its fonts whose style name is `style` alone,
// or of all of them where none has it or `style` is empty. Qt asks for a fallback face by the
// style name of the face it falls back from, so only the fonts of that style are read. On
// Windows, where GDI tells of whole families, symbol_family(family).
bool is_symbol_face(const QString& family, const QString& style);
