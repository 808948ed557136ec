// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "faces/clean_face.h"
#include "faces/face_runs.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QTextLayout>
#include <memory>
#include <optional>

// The sample entry. It draws its text itself, each character in the face the face check passed
// for it (faces/face_runs.h), with a cursor that does not blink, so an idle entry costs
// nothing; Qt's line edit keeps editing the text (keys, selection, undo) and lays it out in the
// first face alone, never falling back, and the mouse, drags and input methods are placed by
// what the entry draws. Qt's own drawing, in a font of several families, would look each
// family up for each script of the text, and for a script it shapes only with OpenType try
// every installed family for that script's tables (seconds on a large collection).
//
// Qt's line edit also lays out its whole line at every change, which takes seconds for a
// pasted megabyte. In a long text (controls/long_text.h) this entry keeps editing the whole
// text as usual (keys, copy and paste) but has Qt lay out nothing, and draws only the
// characters around the cursor that fit its width. A mouse click then gives it the focus
// without moving the cursor, and a middle click or a drop pastes at the cursor.
//
// Every paste (keys, context menu, middle button, drop) reads its text once: Qt's own paste
// would read it a second time, and an owner that serves its text once would then give nothing.
//
// Qt's line edit records one undo step per pasted character, which costs some twenty bytes a
// character (hundreds of megabytes for a pasted ten). A paste of a long text
// (by keyboard, context menu, middle button or drag and drop) therefore replaces the text in one
// step that Qt records nothing for: it cannot be undone, and it clears what could be undone before
// it. In a long text Undo and Redo do nothing: Qt's undo would empty an entry that does not echo
// its text.
class LongTextEntry : public QLineEdit {
    Q_OBJECT
public:
    explicit LongTextEntry(QWidget* parent);

    // Whether the text is long: the entry then draws only the part around the cursor.
    bool drawn_in_part() const { return drawn_in_part_; }
    // What the entry draws its text as: Qt's drawing of this font, falling back where it does
    // (font() is the first face alone, in which Qt lays the text out).
    QFont drawn_font() const { return drawn_font_; }

    // Where the entry shows the character at `offset`, in its own coordinates; empty where it
    // shows none.
    QRect character_rect(qsizetype offset) const;
    // The offset of the character shown at `point` (in the entry's coordinates), or -1.
    qsizetype offset_at(QPoint point) const;
    // Where the cursor goes for a click at `point`: the nearest place between characters.
    qsizetype position_at(QPoint point) const;

    // Where an input method is to show its window: beside the cursor the entry draws.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Puts `replacement` in place of the characters from `start` to `end` as a paste does: a
    // long text, or a long removal, in one step.
    void replace_range(qsizetype start, qsizetype end, const QString& replacement);

protected:
    // Keys and the context menu (long_text_entry_keys.cpp).
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Paste and drop (long_text_entry_paste.cpp).
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Drawing, geometry and the mouse (long_text_entry_drawing.cpp).
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // What an input method composes, kept to be drawn (long_text_entry.cpp).
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // What is drawn, and by whom, as the text's length changes (long_text_entry.cpp).
    void follow_length(qsizetype length);
    // Draws what is shown of the text (all of it, or the part around the cursor) only in
    // faces that pass the face check at the entry's size.
    void use_clean_faces();
    void use_clean_faces_for(QStringView drawn);

    // Keys and undo (long_text_entry_keys.cpp).
    // Moves the cursor by characters or words, or deletes the next character, in a long text,
    // where Qt's own moves do nothing; returns whether `event` was one of those.
    bool move_in_long_text(QKeyEvent* event);
    bool selection_too_long_for_undo() const;
    void copy_selection();
    void cut_selection();
    void remove_selection_in_one_step();
    bool can_undo_removal() const;
    void undo_removal();

    // Paste and drop (long_text_entry_paste.cpp).
    // Pastes the clipboard's text as Qt does, a long text in one step.
    void paste_clipboard();
    // Puts `pasted`, read once from the clipboard, the selection or a drop, in place of the
    // selection or at the cursor: a long text in one step, a short one as Qt's paste does.
    // Qt's own paste would ask the clipboard's owner again, which may serve only once.
    void paste_text(const QString& pasted);
    void end_undo_step();
    // Puts a long `pasted` in at once and returns true; for a short one, readies the entry for
    // Qt's own paste and returns false.
    bool pasted_in_one_step(const QString& pasted);
    // Puts `pasted` in place of the selection, or at the cursor, with no undo step, and leaves
    // the cursor after it.
    void put_in_one_step(const QString& pasted);
    void accept_drag(QDragMoveEvent* event);

    // Drawing and geometry (long_text_entry_drawing.cpp).
    // The part of a long text drawn around the cursor, and where.
    // The part of a long text drawn around the cursor, laid out, and where.
    struct ShownPart {
        QRectF area;
        qsizetype start = 0;
        QString text;
        // The text laid out in one line, each character in its face of face_runs_.
        std::shared_ptr<QTextLayout> layout;
        qreal left = 0;
        qreal top = 0;
        qreal cursor_x = 0;
        // Where the cursor at `position` (in the whole text) is drawn.
        // The text an input method is composing, shown at the cursor (at `preedit_at` of
        // `text`) but not yet in the entry's text.
        qsizetype preedit_at = 0;
        qsizetype preedit_length = 0;
        qreal x_of(qsizetype position) const {
            qsizetype at = position - start;
            if (preedit_length > 0 && at > preedit_at)
                at += preedit_length;
            return left + layout->lineAt(0).cursorToX(int(at));
        }
    };
    ShownPart shown_part() const;
    // `text` laid out in one line in the faces of face_runs_, with the formats `also` over them.
    std::shared_ptr<QTextLayout>
    laid_out_part(const QString& text, const QList<QTextLayout::FormatRange>& also = {}) const;
    // A short text laid out whole, kept until the text or its faces change; what an input
    // method composes (at `preedit_at`, `preedit_length` long) underlined.
    std::shared_ptr<QTextLayout> laid_out_whole(const QString& text, qsizetype preedit_at,
                                                qsizetype preedit_length) const;
    // How far a short text is scrolled, in pixels, with the cursor at `cursor_x` in a line
    // `width_used` wide shown in `width`.
    int scrolled_by(int cursor_x, int width_used, int width) const;
    qsizetype selection_anchor() const;
    void select_to(qsizetype anchor, qsizetype position);
    void paint_part();

    // Characters drawn on either side of the cursor, and checked for their faces: more than
    // the widest entry shows.
    static constexpr qsizetype drawn_around_cursor = 400;

    // The state, all of it here: every unit reads it; each member is changed only where its
    // comment says.
    // Whether the text is long: Qt keeps it but lays out nothing, the entry draws a part
    // (changed only by follow_length).
    bool drawn_in_part_ = false;
    // A long selection removed in one step, kept for one undo (set by the keys' removal,
    // dropped by every change in one step).
    struct Removal {
        qsizetype position;
        QString text;
    };
    std::optional<Removal> removal_;
    // The faces what is shown is drawn in, made again only when it shows another character,
    // and whether no face passes for it, when none of it is drawn (both changed only by
    // use_clean_faces).
    ShownFaces shown_faces_;
    bool no_face_passes_ = false;
    QFont drawn_font_;
    // What is drawn (a short text, or the part of a long one around the cursor), laid out face
    // by face (changed only by use_clean_faces): Qt's own font of several families looks each
    // of its faces up afresh whenever the families change, which a cursor move in a long text
    // of many faces does at every press. Where the drawing leaves a character out, every
    // character is laid out in the first face, as Qt lays out a font that does not fall back.
    FaceRuns face_runs_;
    // A short text's layout and what it holds for (changed only by laid_out_whole), and how
    // far it is scrolled (changed only by scrolled_by, as each drawing of it is placed).
    mutable std::shared_ptr<QTextLayout> whole_layout_;
    mutable QString whole_text_;
    mutable quint64 whole_made_ = 0;
    mutable QFont whole_font_;
    mutable int scroll_ = 0;
    // What an input method is composing and where in it its cursor is (changed only by
    // inputMethodEvent).
    QString preedit_;
    int preedit_cursor_ = 0;
    // Where a selection made with the mouse grows from (set by a press or double click).
    qsizetype mouse_anchor_ = 0;
};
