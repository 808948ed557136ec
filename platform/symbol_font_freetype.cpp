// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/font_families.h"
#include "platform/font_file_facts.h"
#include "platform/fonts_log.h"
#include "platform/symbol_font.h"
#include "platform/symbol_font_file.h"

#include <QHash>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

namespace {

// The character maps Qt's FreeType engine looks a character up in: the Unicode one first,
// then the font's own (a Type 1 font's built-in encoding) or a Microsoft Symbol one.
struct Maps {
    FT_CharMap unicode = nullptr;
    FT_CharMap own = nullptr;
    bool microsoft_symbol = false;
};

Maps maps_of(FT_Face face) {
    Maps maps;
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (map->platform_id == TT_PLATFORM_MICROSOFT && map->encoding_id == TT_MS_ID_SYMBOL_CS)
            maps.microsoft_symbol = true;
        if (map->encoding == FT_ENCODING_UNICODE && !maps.unicode)
            maps.unicode = map;
        else if ((map->encoding == FT_ENCODING_ADOBE_CUSTOM ||
                  map->encoding == FT_ENCODING_MS_SYMBOL) &&
                 !maps.own)
            maps.own = map;
    }
    return maps;
}

// The glyph Qt draws for `character`, and the map that gave it.
FT_UInt glyph_of(FT_Face face, const Maps& maps, char32_t character) {
    if (maps.unicode && FT_Set_Charmap(face, maps.unicode) == 0) {
        if (const FT_UInt glyph = FT_Get_Char_Index(face, character))
            return glyph;
    }
    if (!maps.own || FT_Set_Charmap(face, maps.own) != 0)
        return 0;
    FT_UInt glyph = FT_Get_Char_Index(face, character);
    if (glyph == 0 && maps.own->encoding == FT_ENCODING_MS_SYMBOL && character < 0x100)
        glyph = FT_Get_Char_Index(face, 0xF000 + character);
    return glyph;
}

// Bit 31 of ulCodePageRange1: the font covers the symbol character set.
bool says_symbol_code_page(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 && os2->version >= 1 && (os2->ulCodePageRange1 & (1UL << 31)) != 0;
}

} // namespace

SymbolVerdict symbol_font_file(const FontFile& file) {
    return font_file_facts(file).symbol;
}

SymbolVerdict symbol_face_verdict(FT_Face face) {
    const Maps maps = maps_of(face);
    if (maps.microsoft_symbol && !maps.unicode)
        return {true, QStringLiteral("its character map is a Microsoft Symbol subtable")};
    if (FT_HAS_GLYPH_NAMES(face)) {
        const GlyphNamesSay names = what_glyph_names_say([&](char32_t character) {
            const FT_UInt glyph = glyph_of(face, maps, character);
            char name[64] = {};
            if (glyph == 0 || FT_Get_Glyph_Name(face, glyph, name, sizeof name) != 0)
                return QString();
            return QString::fromLatin1(name);
        });
        if (names == GlyphNamesSay::symbols)
            return {true, QStringLiteral("the glyphs of its letters and digits are named for "
                                         "other symbols")};
        if (names == GlyphNamesSay::letters)
            return {false, QStringLiteral("the glyphs of its letters and digits are named for "
                                          "them")};
    }
    // Without telling glyph names (a TrueType font with a version 3 'post' table, a CID font),
    // nothing shows what its glyphs are; it is taken to draw letters unless it says otherwise.
    if (says_symbol_code_page(face))
        return {true, QStringLiteral("it has no telling glyph names and its OS/2 table claims "
                                     "the symbol character set")};
    return {false,
            QStringLiteral("it has no telling glyph names, so it is taken to draw its letters "
                           "as letters"),
            true};
}

namespace {

// The verdict of `files` (those of `family`, all or of one style): a symbol font where one of
// them is. Remembered per family, style and files for the run; logged the first time.
SymbolVerdict verdict_of_files(const QString& family, const QString& style,
                               const QList<FontFile>& files) {
    struct Known {
        QList<FontFile> files;
        SymbolVerdict verdict;
    };
    // Kept while the family has the same files and none of them changed (the facts of a
    // changed file are dropped and read again).
    static QHash<std::pair<QString, QString>, Known> known;
    static quint64 drops_seen = 0;
    if (const quint64 drops = font_file_facts_counts().drops; drops != drops_seen) {
        known.clear();
        drops_seen = drops;
    }
    const std::pair<QString, QString> key{family, style};
    const auto found = known.constFind(key);
    if (found != known.cend() && found->files == files)
        return found->verdict;
    SymbolVerdict verdict{false, QStringLiteral("it has no font files")};
    QString file_named;
    for (const FontFile& file : files) {
        verdict = symbol_font_file(file);
        file_named = file.path;
        if (verdict.symbol)
            break;
    }
    // Each symbol font is logged, and each font taken to draw letters for want of glyph names.
    if (verdict.symbol || verdict.assumed)
        qCDebug(fonts_log).noquote().nospace()
            << family << (style.isEmpty() ? QString() : " " + style)
            << (verdict.symbol ? " is a symbol font" : " is not a symbol font") << ": "
            << verdict.reason << (file_named.isEmpty() ? QString() : " (" + file_named + ")");
    known.insert(key, {files, verdict});
    return verdict;
}

} // namespace

SymbolVerdict symbol_family(const QString& family) {
    return verdict_of_files(family, {}, font_files_of_family(family));
}

bool is_symbol_face(const QString& family, const QString& style) {
    const QList<FontFile> files = font_files_of_family(family);
    const QList<FontFile> styled = style.isEmpty() ? files : font_files_in_style(files, style);
    if (styled.isEmpty())
        return verdict_of_files(family, {}, files).symbol;
    return verdict_of_files(family, style, styled).symbol;
}
