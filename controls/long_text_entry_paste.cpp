// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Every way text comes in from outside: paste by keys, menu or middle button, drop, and the
// accessibility interface's edits.
#include "controls/long_text.h"
#include "controls/long_text_entry.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>

void LongTextEntry::paste_clipboard() {
    if (!isReadOnly())
        paste_text(QGuiApplication::clipboard()->text());
}

void LongTextEntry::paste_text(const QString& pasted) {
    if (pasted_in_one_step(pasted))
        return;
    if (pasted.isEmpty() && !hasSelectedText())
        return;
    // The faces for the text as it is to be, before Qt lays it out: otherwise Qt lays out the
    // whole text twice, in the faces it was drawn in and again in those it is drawn in, and
    // each face of a fallback it loads costs a search through the installed fonts.
    if (!drawn_in_part_) {
        QString after = text();
        after.replace(hasSelectedText() ? selectionStart() : cursorPosition(), selectionLength(),
                      pasted);
        use_clean_faces_for(after);
    }
    // As Qt's own paste: an undo step of its own, apart from the typing before and after it.
    end_undo_step();
    insert(pasted);
    end_undo_step();
}

// Qt's line edit ends the undo step being typed when its cursor moves; it offers no other way.
// The cursor goes one character away and back, and the selection is restored as it was.
void LongTextEntry::end_undo_step() {
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = selectionLength();
    const int away = cursor > 0 ? cursor - 1 : cursor + 1;
    if (away > text().size())
        return; // an empty entry: nothing typed to keep apart
    setCursorPosition(away);
    setCursorPosition(cursor);
    if (length > 0)
        setSelection(cursor == start ? start + length : start, cursor == start ? -length : length);
}

void LongTextEntry::replace_range(qsizetype start, qsizetype end, const QString& replacement) {
    const qsizetype length = text().size();
    start = qBound<qsizetype>(0, start, length);
    end = qBound(start, end, length);
    if (isReadOnly())
        return;
    if (end > start)
        setSelection(int(start), int(end - start));
    else
        setCursorPosition(int(start));
    paste_text(replacement);
}

bool LongTextEntry::pasted_in_one_step(const QString& pasted) {
    if (is_long_text(pasted.size())) {
        put_in_one_step(pasted);
        return true;
    }
    // A long selection goes first, in one step (Qt would record each character of it).
    if (selection_too_long_for_undo())
        remove_selection_in_one_step();
    // Switch before the paste, so that Qt never lays out the long text once.
    follow_length(text().size() - selectionLength() + pasted.size());
    return false;
}

void LongTextEntry::put_in_one_step(const QString& pasted) {
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype replaced = hasSelectedText() ? selectionLength() : 0;
    QString whole;
    {
        const QString old = text();
        const qsizetype length = old.size() - replaced + pasted.size();
        // The entry's own copy, with room to type on: typed characters then go in place
        // instead of copying the whole text into fresh memory, as a text still shared with
        // the clipboard would be.
        whole.reserve(room_to_type_on(length));
        whole.append(QStringView(old).first(start))
            .append(QStringView(pasted))
            .append(QStringView(old).sliced(start + replaced));
    }
    // Not laid out from before the text is long (the text's change switches back for a short
    // one, once it is short).
    if (is_long_text(whole.size()))
        follow_length(whole.size());
    // setText records no undo step and forgets the earlier ones, which undo could not reach
    // past the paste.
    removal_.reset();
    setText(whole);
    setCursorPosition(int(start + pasted.size()));
}

// A drag shows where it would go with the cursor, placed by what the entry draws (Qt's line
// edit would place it by its own layout, in one face). In a long text, of which the entry
// draws only a part, a drop goes in at the cursor.
void LongTextEntry::dragEnterEvent(QDragEnterEvent* event) {
    accept_drag(event);
}

void LongTextEntry::dragMoveEvent(QDragMoveEvent* event) {
    accept_drag(event);
}

void LongTextEntry::accept_drag(QDragMoveEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    if (!drawn_in_part_) {
        deselect();
        setCursorPosition(int(position_at(event->position().toPoint())));
    }
    event->acceptProposedAction();
}

void LongTextEntry::dropEvent(QDropEvent* event) {
    // A drag within the entry moves its own text, as Qt does.
    if (isReadOnly() || event->source() == this)
        return QLineEdit::dropEvent(event);
    // From elsewhere the text is read once here: Qt's own drop would read it again.
    const QString dropped = event->mimeData()->text();
    if (dropped.isNull()) {
        event->ignore();
        return;
    }
    const bool as_qt = !drawn_in_part_ && !is_long_text(dropped.size());
    if (!drawn_in_part_)
        setCursorPosition(int(position_at(event->position().toPoint())));
    deselect();
    const qsizetype start = cursorPosition();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // As a paste: a long text in one step (see above), placed where it was dropped.
    paste_text(dropped);
    if (as_qt && !drawn_in_part_) {
        // As Qt's own drop, which leaves the dropped text selected.
        setSelection(int(start), int(dropped.size()));
        return;
    }
    setFocus(Qt::OtherFocusReason);
}

void LongTextEntry::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        // Qt's middle-button paste, with the selection read once (Qt's own would read it a
        // second time): at the clicked place, where the press put the cursor; in a long text,
        // at the cursor.
        deselect();
        paste_text(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    if (drawn_in_part_) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
