// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The entry's state as its text's length changes: whether Qt or the entry draws it, and the
// faces it is drawn in. Keys and undo are in long_text_entry_keys.cpp, paste and drop in
// long_text_entry_paste.cpp, drawing and geometry in long_text_entry_drawing.cpp.
#include "controls/long_text_entry.h"

#include "controls/long_text.h"
#include "faces/clean_face.h"
#include "faces/drawable_family.h"

#include <QApplication>
#include <QInputMethodEvent>

LongTextEntry::LongTextEntry(QWidget* parent)
    : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        follow_length(text.size());
        use_clean_faces();
    });
    // In a long text, what is drawn moves with the cursor.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (drawn_in_part_)
            use_clean_faces();
    });
}

void LongTextEntry::use_clean_faces() {
    QString all = text();
    // What an input method composes is drawn too (not in a long text, where Qt drops it).
    if (!drawn_in_part_ && !preedit_.isEmpty())
        all.insert(cursorPosition(), preedit_);
    QStringView drawn = all;
    if (drawn_in_part_) {
        const qsizetype start = qMax<qsizetype>(0, cursorPosition() - drawn_around_cursor);
        drawn = drawn.mid(start, cursorPosition() + drawn_around_cursor - start);
    }
    use_clean_faces_for(drawn);
}

void LongTextEntry::use_clean_faces_for(QStringView drawn) {
    const CleanDrawing& drawing =
        shown_faces_.drawing(QApplication::font(this), drawn, devicePixelRatioF());
    // Qt's line edit lays its text out for its keys, cursor and undo alone, in the drawing's
    // first face, never falling back: a font of several families would have Qt look up each
    // family for each script of the text, and for a script it shapes only with OpenType try
    // every installed family for it. The entry draws the text itself, face by face.
    QFont one_face = drawing.font;
    one_face.setFamilies({drawing.font.families().value(0)});
    one_face.setStyleStrategy(QFont::NoFontMerging);
    if (one_face != font())
        setFont(one_face);
    // A character that only failing faces have cannot be left out of what the user typed:
    // every character is then drawn in the first face, the one Qt lays out, as its box there.
    const bool falls_back = drawing.left_out.isEmpty();
    face_runs_.follow(drawing, shown_faces_.made(), QApplication::font(this), devicePixelRatioF(),
                      drawn, falls_back);
    drawn_font_ = falls_back ? drawing.font : one_face;
    // Where no face passes, even the boxes would be drawn in a failing face: no text is drawn.
    if (drawing.no_face_passes != no_face_passes_) {
        no_face_passes_ = drawing.no_face_passes;
        update();
    }
}

void LongTextEntry::inputMethodEvent(QInputMethodEvent* event) {
    QLineEdit::inputMethodEvent(event);
    preedit_ = drawn_in_part_ ? QString() : event->preeditString();
    preedit_cursor_ = int(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            preedit_cursor_ = qBound(0, attribute.start, int(preedit_.size()));
    }
    use_clean_faces();
    update();
}

QVariant LongTextEntry::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle) {
        const ShownPart shown = shown_part();
        const qsizetype position =
            query == Qt::ImCursorRectangle ? cursorPosition() : selection_anchor();
        const qreal x =
            position == cursorPosition()
                ? shown.cursor_x
                : shown.x_of(qBound(shown.start, position, shown.start + shown.text.size()));
        return QRectF(x, shown.top, 1, QFontMetricsF(font()).height()).toAlignedRect();
    }
    return QLineEdit::inputMethodQuery(query);
}

void LongTextEntry::follow_length(qsizetype length) {
    const bool long_text = is_long_text(length);
    if (long_text == drawn_in_part_)
        return;
    drawn_in_part_ = long_text;
    // NoEcho: Qt's line edit keeps the text and edits it, and lays out an empty line.
    setEchoMode(long_text ? QLineEdit::NoEcho : QLineEdit::Normal);
    update();
}
