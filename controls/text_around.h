// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QAccessible>
#include <QStringView>

// The character, word, sentence or line before, at or after an offset of a text, as a screen
// reader asks for them. Qt's own answer segments the whole text at every request; these look
// only at the neighbourhood of the offset, so that a request costs as much as the piece it
// returns, however long the text.
struct TextPiece {
    // -1 and -1 where there is no such piece.
    qsizetype start = -1;
    qsizetype end = -1;
};

enum class NextTo { before, at, after };

// `offset` -1 stands for the text's end, as the accessibility interfaces have it.
TextPiece text_piece(QStringView text, qsizetype offset, QAccessible::TextBoundaryType boundary,
                     NextTo where);

enum class CursorMove { next_char, previous_char, next_word, previous_word };

// Where a cursor at `cursor` in `text` goes on a move by one character or word, found around
// the cursor: a character is a grapheme; a word move goes to the start of the next word, or
// back to the start of this or the previous one.
qsizetype moved_cursor(QStringView text, qsizetype cursor, CursorMove move);
