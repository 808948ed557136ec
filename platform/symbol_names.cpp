// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/symbol_font.h"

#include <QList>
#include <QStringView>
#include <algorithm>
#include <optional>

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

bool is_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The value of `digits` as upper-case hexadecimal; nothing where one is no such digit.
std::optional<char32_t> upper_hex(QStringView digits) {
    char32_t value = 0;
    for (const QChar c : digits) {
        if (is_digit(c))
            value = value * 16 + (c.unicode() - u'0');
        else if (c >= u'A' && c <= u'F')
            value = value * 16 + (c.unicode() - u'A' + 10);
        else
            return std::nullopt;
    }
    return value;
}

// The character a name of the "uniXXXX" form (the first four digits, whatever follows them)
// or of the "uXXXX" form (four to six digits, nothing after) names.
std::optional<char32_t> coded_character(QStringView name) {
    if (name.startsWith(u"uni") && name.size() >= 7) {
        if (const auto code = upper_hex(name.mid(3, 4)))
            return code;
    }
    if (name.startsWith(u'u') && name.size() >= 5 && name.size() <= 7)
        return upper_hex(name.mid(1));
    return std::nullopt;
}

// Whether `name` is a name of `character` (an ASCII letter or digit) itself.
bool names_character(QStringView name, char32_t character) {
    name = name.left(name.indexOf(u'.')); // the whole name where it has no dot
    if (character >= U'0' && character <= U'9') {
        if (name == QLatin1String(digit_names[character - U'0']))
            return true;
    } else if (name.size() == 1 && name.at(0).unicode() == character) {
        return true;
    }
    return coded_character(name) == character;
}

// A name that is only a glyph's number, as font tools write where a font gave none:
// ".notdef", or digits after an optional prefix ("glyph", "gid", "cid", "index", "g" or "c",
// in any letter case) and an optional underscore.
bool names_nothing(QStringView name) {
    if (name.isEmpty() || name.compare(u".notdef", Qt::CaseInsensitive) == 0)
        return true;
    for (const QStringView prefix : {u"glyph", u"gid", u"cid", u"index", u"g", u"c", u""}) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        QStringView number = name.mid(prefix.size());
        if (number.startsWith(u'_'))
            number = number.mid(1);
        if (!number.isEmpty() && std::all_of(number.begin(), number.end(), is_digit))
            return true;
    }
    return false;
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
