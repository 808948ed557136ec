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
    const QString all = text();
    QStringView drawn = all;
    if (drawn_in_part_) {
        const qsizetype start = qMax<qsizetype>(0, cursorPosition() - drawn_around_cursor);
        drawn = drawn.mid(start, cursorPosition() + drawn_around_cursor - start);
    }
    use_clean_faces_for(drawn);
}

void LongTextEntry::use_clean_faces_for(QStringView drawn) {
    CleanDrawing drawing =
        shown_faces_.drawing(QApplication::font(this), drawn, devicePixelRatioF());
    // A character that only failing faces have cannot be left out of what the user typed:
    // Qt is then kept from falling back at all, and draws it as the first face's box.
    if (!drawing.left_out.isEmpty())
        drawing.font.setStyleStrategy(QFont::NoFontMerging);
    if (drawing.font != font())
        setFont(drawing.font);
    if (drawn_in_part_) {
        part_runs_.follow(drawing, shown_faces_.made(), QApplication::font(this),
                          devicePixelRatioF(), drawn, drawing.left_out.isEmpty());
    } else {
        // A short text is laid out by Qt: the long text's faces are let go.
        part_runs_.clear();
    }
    // Where no face passes, even the boxes would be drawn in a failing face: no text is drawn.
    if (drawing.no_face_passes != no_face_passes_) {
        no_face_passes_ = drawing.no_face_passes;
        update();
    }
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
