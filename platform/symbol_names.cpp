// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/symbol_font.h"

#include <QRegularExpression>

namespace {

// The Latin letters and the digits: the characters whose glyphs say what a face draws.
QString checked_characters() {
    QString characters;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        characters.append(QChar(letter)).append(QChar(letter + 0x20));
    return characters + QStringLiteral("0123456789");
}

const char* const digit_names[] = {"zero", "one", "two",   "three", "four",
                                   "five", "six", "seven", "eight", "nine"};

// Whether `name` is a name of `character` (an ASCII letter or digit) itself.
bool names_character(QString name, char32_t character) {
    name = name.section(u'.', 0, 0);
    if (character >= U'0' && character <= U'9') {
        if (name == QLatin1String(digit_names[character - U'0']))
            return true;
    } else if (name.size() == 1 && name.at(0).unicode() == character) {
        return true;
    }
    static const QRegularExpression coded(
        QStringLiteral("^(?:uni([0-9A-F]{4})|u([0-9A-F]{4,6})$)"));
    const QRegularExpressionMatch match = coded.match(name);
    const QString code = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    return match.hasMatch() && code.toUInt(nullptr, 16) == character;
}

// A name that is only a glyph's number, as font tools write where a font gave none.
bool names_nothing(const QString& name) {
    static const QRegularExpression numbered(
        QStringLiteral("^(?:\\.notdef|(?:glyph|gid|cid|index|g|c)?_?[0-9]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    return name.isEmpty() || numbered.match(name).hasMatch();
}

// Fewer glyphs than this with a telling name say nothing: the face hardly draws Latin.
constexpr int fewest_telling = 8;

} // namespace

GlyphNamesSay what_glyph_names_say(const std::function<QString(char32_t)>& glyph_name) {
    int telling = 0;
    int other = 0;
    for (const char32_t character : checked_characters().toUcs4()) {
        const QString name = glyph_name(character);
        if (names_nothing(name))
            continue;
        ++telling;
        if (!names_character(name, character))
            ++other;
    }
    if (telling < fewest_telling)
        return GlyphNamesSay::nothing;
    return other * 2 > telling ? GlyphNamesSay::symbols : GlyphNamesSay::letters;
}

bool is_symbol_family(const QString& family) {
    return symbol_family(family).symbol;
}
