// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/cff_glyph_names.h"
#include "platform/font_families.h"
#include "platform/fonts_log.h"
#include "platform/symbol_font.h"

#include <QHash>
#include <windows.h>

// GDI's view of a family: the character sets it enumerates the family in, and the tables of
// the font it selects for the name. A symbol font is one GDI enumerates in SYMBOL_CHARSET,
// whose OS/2 table claims the symbol character set, or whose only Microsoft character map is
// a Symbol subtable; else the names of the glyphs it draws for the Latin letters and the digits
// tell, as on other systems: the names of its 'post' table (version 2) or, in an OpenType font
// with CFF outlines, of its CFF table. A font with no such names (a 'post' table of version 3
// and no CFF table, a CID-keyed CFF font) is taken to draw its letters as letters.

namespace {

constexpr DWORD table_tag(char a, char b, char c, char d) {
    return DWORD(quint8(a)) | DWORD(quint8(b)) << 8 | DWORD(quint8(c)) << 16 |
           DWORD(quint8(d)) << 24;
}

quint16 u16(const QByteArray& data, qsizetype at) {
    if (at < 0 || at + 2 > data.size())
        return 0;
    return quint16(quint8(data[at]) << 8 | quint8(data[at + 1]));
}

quint32 u32(const QByteArray& data, qsizetype at) {
    return quint32(u16(data, at)) << 16 | u16(data, at + 2);
}

QByteArray font_table(HDC context, DWORD tag) {
    const DWORD size = GetFontData(context, tag, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0)
        return {};
    QByteArray table(qsizetype(size), Qt::Uninitialized);
    if (GetFontData(context, tag, 0, table.data(), size) != size)
        return {};
    return table;
}

int CALLBACK note_symbol_charset(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found) {
    if (font->lfCharSet == SYMBOL_CHARSET)
        *reinterpret_cast<bool*>(found) = true;
    return 1;
}

bool enumerated_as_symbol(HDC context, const QString& family) {
    LOGFONTW request{};
    request.lfCharSet = DEFAULT_CHARSET;
    name_known_to_system(family).toWCharArray(request.lfFaceName);
    bool found = false;
    EnumFontFamiliesExW(context, &request, note_symbol_charset, reinterpret_cast<LPARAM>(&found),
                        0);
    return found;
}

// Whether a 'cmap' table's Microsoft subtables are Symbol ones only.
bool symbol_cmap_only(const QByteArray& cmap) {
    bool symbol = false;
    bool unicode = false;
    const quint16 count = u16(cmap, 2);
    for (quint16 i = 0; i < count; ++i) {
        const quint16 platform = u16(cmap, 4 + 8 * i);
        const quint16 encoding = u16(cmap, 6 + 8 * i);
        if (platform == 3 && encoding == 0)
            symbol = true;
        else if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            unicode = true;
    }
    return symbol && !unicode;
}

bool claims_symbol_code_page(const QByteArray& os2) {
    return u16(os2, 0) >= 1 && (u32(os2, 78) & (1U << 31)) != 0;
}

// The 258 standard Macintosh glyph names a version 2 'post' table refers to by number, as far
// as the letters and digits: "zero" is 19, "A" 36, "a" 68.
QString macintosh_name(quint16 index) {
    static const char* const digits[] = {"zero", "one", "two",   "three", "four",
                                         "five", "six", "seven", "eight", "nine"};
    if (index >= 19 && index <= 28)
        return QLatin1String(digits[index - 19]);
    if (index >= 36 && index <= 61)
        return QChar(u'A' + (index - 36));
    if (index >= 68 && index <= 93)
        return QChar(u'a' + (index - 68));
    // Another standard name: a glyph, but none of the letters or digits.
    return QStringLiteral("standard-%1").arg(index);
}

// The names a version 2 'post' table gives glyphs; empty for any other version.
QStringList post_glyph_names(const QByteArray& post) {
    if (u32(post, 0) != 0x00020000)
        return {};
    const quint16 glyphs = u16(post, 32);
    QList<quint16> indices;
    for (quint16 i = 0; i < glyphs; ++i)
        indices.append(u16(post, 34 + 2 * i));
    QStringList stored_names;
    for (qsizetype at = 34 + 2 * qsizetype(glyphs); at < post.size();) {
        const int length = quint8(post[at]);
        stored_names.append(QString::fromLatin1(post.mid(at + 1, length)));
        at += 1 + length;
    }
    QStringList names;
    for (const quint16 index : std::as_const(indices))
        names.append(index < 258 ? macintosh_name(index) : stored_names.value(index - 258));
    return names;
}

SymbolVerdict verdict_of(const QString& family) {
    HDC context = CreateCompatibleDC(nullptr);
    if (!context)
        return {false, QStringLiteral("GDI gives no device context"), true};
    SymbolVerdict verdict;
    if (enumerated_as_symbol(context, family)) {
        verdict = {true, QStringLiteral("GDI lists it in the symbol character set")};
    } else {
        LOGFONTW request{};
        request.lfCharSet = DEFAULT_CHARSET;
        name_known_to_system(family).toWCharArray(request.lfFaceName);
        HFONT font = CreateFontIndirectW(&request);
        HGDIOBJ previous = SelectObject(context, font);
        if (symbol_cmap_only(font_table(context, table_tag('c', 'm', 'a', 'p')))) {
            verdict = {true, QStringLiteral("its character map is a Microsoft Symbol subtable")};
        } else if (claims_symbol_code_page(font_table(context, table_tag('O', 'S', '/', '2')))) {
            verdict = {true, QStringLiteral("its OS/2 table claims the symbol character set")};
        } else {
            QStringList names =
                post_glyph_names(font_table(context, table_tag('p', 'o', 's', 't')));
            if (names.isEmpty())
                names = cff_glyph_names(font_table(context, table_tag('C', 'F', 'F', ' ')));
            const GlyphNamesSay say = what_glyph_names_say([&](char32_t character) {
                const wchar_t text = wchar_t(character);
                WORD glyph = 0;
                if (GetGlyphIndicesW(context, &text, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) ==
                        GDI_ERROR ||
                    glyph == 0xFFFF)
                    return QString();
                return names.value(glyph);
            });
            if (say == GlyphNamesSay::symbols)
                verdict = {true, QStringLiteral("the glyphs of its letters and digits are named "
                                                "for other symbols")};
            else if (say == GlyphNamesSay::letters)
                verdict = {false, QStringLiteral("the glyphs of its letters and digits are named "
                                                 "for them")};
            else
                verdict = {false,
                           QStringLiteral("it has no glyph names read here, so it is taken to "
                                          "draw its letters as letters"),
                           true};
        }
        SelectObject(context, previous);
        DeleteObject(font);
    }
    DeleteDC(context);
    return verdict;
}

} // namespace

SymbolVerdict symbol_family(const QString& family) {
    // GDI's fonts of a family change only when fonts are installed, which is rare enough for
    // the verdict to be kept for the run.
    static QHash<QString, SymbolVerdict> known;
    const auto found = known.constFind(family);
    if (found != known.cend())
        return *found;
    const SymbolVerdict verdict = verdict_of(family);
    if (verdict.symbol || verdict.assumed)
        qCDebug(fonts_log).noquote().nospace()
            << family << (verdict.symbol ? " is a symbol font" : " is not a symbol font") << ": "
            << verdict.reason;
    known.insert(family, verdict);
    return verdict;
}

bool is_symbol_face(const QString& family, const QString&) {
    return symbol_family(family).symbol;
}
