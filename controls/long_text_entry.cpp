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

namespace {

constexpr int face_name_property = QTextFormat::UserProperty;

} // namespace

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
        use_part_faces(drawing, drawn);
    } else if (part_made_ != 0) {
        // A short text is laid out by Qt: the long text's faces are let go.
        part_faces_.clear();
        part_face_of_.clear();
        part_made_ = 0;
    }
    // Where no face passes, even the boxes would be drawn in a failing face: no text is drawn.
    if (drawing.no_face_passes != no_face_passes_) {
        no_face_passes_ = drawing.no_face_passes;
        update();
    }
}

void LongTextEntry::use_part_faces(const CleanDrawing& drawing, QStringView drawn) {
    // The drawing kept, for the same characters: every character keeps its face.
    if (shown_faces_.made() == part_made_)
        return;
    part_made_ = shown_faces_.made();
    const QFont own = QApplication::font(this);
    QHash<QString, PartFace> kept;
    const FontsState fonts = fonts_state();
    if (own == part_own_ && devicePixelRatioF() == part_ratio_ && fonts == part_fonts_) {
        for (PartFace& face : part_faces_)
            kept.emplace(face.family, std::move(face));
    }
    part_faces_.clear();
    part_own_ = own;
    part_ratio_ = devicePixelRatioF();
    part_fonts_ = fonts;
    // Where a character is left out, Qt draws the whole of a short text in the entry's font
    // without falling back (see use_clean_faces_for): so is the long text's part.
    if (!drawing.no_face_passes && drawing.left_out.isEmpty()) {
        for (const QString& family : drawing.font.families()) {
            // A face shown before keeps its font, and the engines Qt loaded for it.
            if (const auto known = kept.find(family); known != kept.end()) {
                part_faces_.append(std::move(*known));
                kept.erase(known);
                continue;
            }
            QFont alone = own;
            alone.setFamilies({family});
            QTextCharFormat format;
            format.setFont(alone, QTextCharFormat::FontPropertiesAll);
            // Named: Qt's layout finds a format among those it holds by a hash that leaves a
            // font's families out, and these formats differ by their families alone.
            format.setProperty(face_name_property, family);
            const QFont font = format.font();
            part_faces_.append({family, format, font, QRawFont::fromFont(font), {}, {}});
        }
    }
    QFont box = drawing.font;
    box.setStyleStrategy(QFont::NoFontMerging);
    part_box_format_ = QTextCharFormat();
    part_box_format_.setFont(box, QTextCharFormat::FontPropertiesAll);
    part_face_of_.clear();
    for (const char32_t character : QStringView(drawn).toUcs4()) {
        if (part_face_of_.contains(character))
            continue;
        part_face_of_.insert(character, part_face_for(character));
    }
}

qsizetype LongTextEntry::part_face_for(char32_t character) {
    for (qsizetype at = 0; at < part_faces_.size(); ++at) {
        PartFace& face = part_faces_[at];
        if (!face.face.supportsCharacter(character) || face.failed.contains(character))
            continue;
        // Checked here, each face for each character it lays out, the verdict kept with the
        // face: the face check remembers its own, so this costs look-ups for the characters
        // the drawing's check met.
        if (face.passed.contains(character))
            return at;
        if (face_draws_cleanly(face.font, QString::fromUcs4(&character, 1), devicePixelRatioF())) {
            face.passed.insert(character);
            return at;
        }
        face.failed.insert(character);
    }
    return -1;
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
