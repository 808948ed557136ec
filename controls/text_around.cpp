// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/text_around.h"

#include <QTextBoundaryFinder>

namespace {

// How far on either side of the offset the first look reaches; it doubles until the piece
// lies well inside what it looked at.
constexpr qsizetype first_reach = 256;
// Boundaries depend on a few characters around them: those found this close to a cut-off
// edge of the look are checked again with a wider one.
constexpr qsizetype edge_guard = 64;

bool at_item_edge(const QTextBoundaryFinder& finder) {
    return finder.boundaryReasons() &
           (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
}

// Moves back to the previous start or end of an item (a word, say), or to the start.
qsizetype previous_edge(QTextBoundaryFinder& finder) {
    while (finder.toPreviousBoundary() > 0 && !at_item_edge(finder)) {
    }
    return qMax<qsizetype>(0, finder.position());
}

// Moves on to the next start or end of an item, or to the end.
qsizetype next_edge(QTextBoundaryFinder& finder, qsizetype length) {
    qsizetype position = 0;
    while ((position = finder.toNextBoundary()) >= 0 && position < length &&
           !at_item_edge(finder)) {
    }
    return position < 0 ? length : position;
}

TextPiece piece_in(QTextBoundaryFinder& finder, qsizetype offset, qsizetype length, NextTo where) {
    finder.setPosition(offset);
    switch (where) {
    case NextTo::before: {
        const qsizetype end = at_item_edge(finder) ? offset : previous_edge(finder);
        finder.setPosition(end);
        const qsizetype start = previous_edge(finder);
        return start < end ? TextPiece{start, end} : TextPiece{};
    }
    case NextTo::at: {
        const qsizetype start = at_item_edge(finder) ? offset : previous_edge(finder);
        finder.setPosition(start);
        return {start, next_edge(finder, length)};
    }
    case NextTo::after: {
        const qsizetype start = next_edge(finder, length);
        const qsizetype end = next_edge(finder, length);
        return start < end ? TextPiece{start, end} : TextPiece{};
    }
    }
    return {};
}

// Segments ever wider stretches around the offset until the piece found cannot have been
// cut short by the stretch's edges.
TextPiece segmented_piece(QStringView text, qsizetype offset,
                          QTextBoundaryFinder::BoundaryType type, NextTo where) {
    for (qsizetype reach = first_reach;; reach *= 2) {
        const qsizetype from = qMax<qsizetype>(0, offset - reach);
        const qsizetype to = qMin(text.size(), offset + reach);
        const bool whole = from == 0 && to == text.size();
        QTextBoundaryFinder finder(type, text.data() + from, to - from);
        const TextPiece piece = piece_in(finder, offset - from, to - from, where);
        if (piece.start < 0) {
            if (whole)
                return {};
            continue;
        }
        const bool clear_of_start = from == 0 || piece.start >= edge_guard;
        const bool clear_of_end = to == text.size() || piece.end + edge_guard <= to - from;
        if (whole || (clear_of_start && clear_of_end))
            return {from + piece.start, from + piece.end};
    }
}

// Lines end after a line feed; a single-line entry's text has them only where they were pasted.
TextPiece line_piece(QStringView text, qsizetype offset, NextTo where) {
    const qsizetype length = text.size();
    if (where == NextTo::after) {
        offset = text.indexOf(u'\n', qMin(offset, length - 1));
        if (offset < 0)
            return {};
        ++offset;
    } else if (where == NextTo::before) {
        offset = text.lastIndexOf(u'\n', qMax<qsizetype>(offset - 1, 0));
        if (offset < 0)
            return {};
    }
    const qsizetype start = offset > 0 ? text.lastIndexOf(u'\n', offset - 1) + 1 : 0;
    qsizetype end = text.indexOf(u'\n', qMin(offset, length - 1)) + 1;
    if (end <= 0 || end > length)
        end = length;
    return {start, end};
}

bool offset_fits(qsizetype offset, qsizetype length, QAccessible::TextBoundaryType boundary,
                 NextTo where) {
    switch (where) {
    case NextTo::before:
        return offset > 0 && offset <= length;
    case NextTo::at:
        return offset >= 0 && offset <= length &&
               !(offset == length && boundary == QAccessible::CharBoundary);
    case NextTo::after:
        return offset >= 0 && offset < length;
    }
    return false;
}

} // namespace

TextPiece text_piece(QStringView text, qsizetype offset, QAccessible::TextBoundaryType boundary,
                     NextTo where) {
    if (offset == -1)
        offset = text.size();
    if (text.isEmpty() || !offset_fits(offset, text.size(), boundary, where))
        return {};
    switch (boundary) {
    case QAccessible::CharBoundary:
        return segmented_piece(text, offset, QTextBoundaryFinder::Grapheme, where);
    case QAccessible::WordBoundary:
        return segmented_piece(text, offset, QTextBoundaryFinder::Word, where);
    case QAccessible::SentenceBoundary:
        return segmented_piece(text, offset, QTextBoundaryFinder::Sentence, where);
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        return line_piece(text, offset, where);
    case QAccessible::NoBoundary:
        return where == NextTo::at ? TextPiece{0, text.size()} : TextPiece{};
    }
    return {};
}

qsizetype moved_cursor(QStringView text, qsizetype cursor, CursorMove move) {
    switch (move) {
    case CursorMove::next_char: {
        const TextPiece next = text_piece(text, cursor, QAccessible::CharBoundary, NextTo::at);
        return next.start < 0 ? cursor : next.end;
    }
    case CursorMove::previous_char: {
        const TextPiece previous =
            text_piece(text, cursor, QAccessible::CharBoundary, NextTo::before);
        return previous.start < 0 ? cursor : previous.start;
    }
    case CursorMove::next_word: {
        const TextPiece word = text_piece(text, cursor, QAccessible::WordBoundary, NextTo::at);
        qsizetype end = word.start < 0 ? text.size() : word.end;
        while (end < text.size() && text.at(end).isSpace())
            ++end;
        return end;
    }
    case CursorMove::previous_word: {
        qsizetype start = cursor;
        while (start > 0 && text.at(start - 1).isSpace())
            --start;
        if (start == 0)
            return start;
        // The start of the word the character before is in.
        const TextPiece word = text_piece(text, start - 1, QAccessible::WordBoundary, NextTo::at);
        return word.start < 0 ? qsizetype(0) : word.start;
    }
    }
    return cursor;
}
