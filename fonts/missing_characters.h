// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QStringList>
#include <QStringView>
#include <functional>

// Which characters of a text one face cannot draw.
struct MissingCharacters {
    qsizetype shown = 0;   // distinct characters in the text
    qsizetype missing = 0; // how many of them the face lacks
    QStringList listed;    // the first of those, in the order they first appear
};

// The characters of `text` that a face lacks, where `draws` tells whether the face has a
// glyph for one code point.
//
// A character is what a reader sees as one: a grapheme cluster, such as a letter with its
// combining marks or an emoji sequence. It counts once however often it appears. Spaces,
// control and format characters (the joiners among them) and variation selectors are not
// drawn as glyphs of their own: they are ignored where they stand alone, and a cluster is
// missing when the face lacks any of its other code points. A lone surrogate is no
// character. At most `list_limit` missing characters are listed; all are counted.
//
// The face is asked once per distinct code point, and only the stretches of text beyond
// U+02FF are cut by the full cluster rules, so a long Latin text is quick to check.
MissingCharacters missing_characters(QStringView text, const std::function<bool(char32_t)>& draws,
                                     qsizetype list_limit);
