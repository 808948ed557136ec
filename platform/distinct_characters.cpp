// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/distinct_characters.h"

#include <QSet>

// Walks the text as UCS-4, where a surrogate pair is one character; the set tells what was seen,
// the list keeps the order.
QList<char32_t> distinct_characters(QStringView text) {
    QList<char32_t> characters;
    QSet<char32_t> seen;
    for (const char32_t character : text.toUcs4()) {
        if (!seen.contains(character)) {
            seen.insert(character);
            characters.append(character);
        }
    }
    return characters;
}
