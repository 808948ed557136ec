// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The entry's keys, its context menu and the undo of a long removal.
#include "controls/long_text.h"
#include "controls/long_text_entry.h"
#include "controls/text_around.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>
#include <utility>

namespace {

// Whether `event` removes the selection where there is one.
bool removes_selection(QKeyEvent* event) {
    for (const QKeySequence::StandardKey removing :
         {QKeySequence::Delete, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord}) {
        if (event == removing)
            return true;
    }
    const bool typed = !event->text().isEmpty() && event->text().front().isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    return event->key() == Qt::Key_Backspace || typed;
}

} // namespace

void LongTextEntry::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Paste && !isReadOnly()) {
        // Ctrl+Shift+Insert pastes the selection where there is one, as in Qt's line edit.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        paste_text(QGuiApplication::clipboard()->text(selection ? QClipboard::Selection
                                                                : QClipboard::Clipboard));
        event->accept();
        return;
    }
    if (event == QKeySequence::Undo && can_undo_removal()) {
        undo_removal();
        event->accept();
        return;
    }
    if (drawn_in_part_ && (event == QKeySequence::Undo || event == QKeySequence::Redo)) {
        // Qt's undo empties an entry that does not echo its text.
        event->accept();
        return;
    }
    if (drawn_in_part_ && event == QKeySequence::Copy) {
        // Qt copies nothing from an entry that does not echo its text.
        copy_selection();
        event->accept();
        return;
    }
    if (drawn_in_part_ && event == QKeySequence::Cut) {
        cut_selection();
        event->accept();
        return;
    }
    if (drawn_in_part_ && move_in_long_text(event)) {
        event->accept();
        return;
    }
    if (event == QKeySequence::DeleteCompleteLine && !isReadOnly() && is_long_text(text().size())) {
        selectAll();
        remove_selection_in_one_step();
        event->accept();
        return;
    }
    if (selection_too_long_for_undo() && removes_selection(event)) {
        remove_selection_in_one_step();
        // A typed character then goes in where the selection was.
        if (event->text().isEmpty() || !event->text().front().isPrint()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

bool LongTextEntry::move_in_long_text(QKeyEvent* event) {
    // Qt moves by characters and words through its layout of the text, which holds nothing of a
    // long one: these moves are found in the text itself, around the cursor.
    const QString all = text();
    const qsizetype cursor = cursorPosition();
    struct Move {
        QKeySequence::StandardKey key;
        bool mark;
        CursorMove to;
    };
    const Move moves[] = {
        {QKeySequence::MoveToNextChar, false, CursorMove::next_char},
        {QKeySequence::MoveToPreviousChar, false, CursorMove::previous_char},
        {QKeySequence::SelectNextChar, true, CursorMove::next_char},
        {QKeySequence::SelectPreviousChar, true, CursorMove::previous_char},
        {QKeySequence::MoveToNextWord, false, CursorMove::next_word},
        {QKeySequence::MoveToPreviousWord, false, CursorMove::previous_word},
        {QKeySequence::SelectNextWord, true, CursorMove::next_word},
        {QKeySequence::SelectPreviousWord, true, CursorMove::previous_word},
    };
    for (const Move& move : moves) {
        if (!(event == move.key))
            continue;
        if (!move.mark && hasSelectedText()) {
            // As Qt: a move without Shift first leaves the selection at its edge.
            const bool forward = move.key == QKeySequence::MoveToNextChar ||
                                 move.key == QKeySequence::MoveToNextWord;
            const int edge = forward ? selectionEnd() : selectionStart();
            deselect();
            setCursorPosition(edge);
            return true;
        }
        const qsizetype anchor = !hasSelectedText()           ? cursor
                                 : cursor == selectionStart() ? selectionEnd()
                                                              : selectionStart();
        const qsizetype to = moved_cursor(all, cursor, move.to);
        if (move.mark)
            setSelection(int(anchor), int(to - anchor));
        else
            setCursorPosition(int(to));
        return true;
    }
    if (event == QKeySequence::Delete && !hasSelectedText() && !isReadOnly()) {
        const qsizetype to = moved_cursor(all, cursor, CursorMove::next_char);
        if (to > cursor) {
            setSelection(int(cursor), int(to - cursor));
            del();
        }
        return true;
    }
    return false;
}

bool LongTextEntry::selection_too_long_for_undo() const {
    return !isReadOnly() && is_long_text(selectionLength());
}

void LongTextEntry::copy_selection() {
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void LongTextEntry::cut_selection() {
    if (!hasSelectedText() || isReadOnly())
        return;
    copy_selection();
    if (selection_too_long_for_undo())
        remove_selection_in_one_step();
    else
        del();
}

void LongTextEntry::remove_selection_in_one_step() {
    Removal removed{selectionStart(), selectedText()};
    put_in_one_step(QString());
    removal_ = std::move(removed);
}

bool LongTextEntry::can_undo_removal() const {
    // Only when Qt has nothing left to undo: the text is then as the removal left it.
    return removal_ && !isUndoAvailable() && !isReadOnly() && removal_->position <= text().size();
}

void LongTextEntry::undo_removal() {
    const Removal removal = *std::exchange(removal_, std::nullopt);
    deselect();
    setCursorPosition(int(removal.position));
    put_in_one_step(removal.text);
    // As Qt's undo of a deletion: the text back, and selected.
    setSelection(int(removal.position), int(removal.text.size()));
}

void LongTextEntry::contextMenuEvent(QContextMenuEvent* event) {
    // Qt's line edit menu, built here: Qt's own reads the clipboard's whole text only to enable
    // Paste, a request to its owner before the paste's own (some owners serve once), and its
    // actions would fail a long text. The texts are Qt's, with Qt's translations.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const auto add = [this, menu](const QString& text, QKeySequence::StandardKey key,
                                  const QString& icon, bool enabled, auto act) {
        QString label = text;
        if (key != QKeySequence::UnknownKey &&
            QGuiApplication::styleHints()->showShortcutsInContextMenus())
            label += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(label);
        action->setEnabled(enabled);
        if (const QIcon themed = QIcon::fromTheme(icon); !themed.isNull())
            action->setIcon(themed);
        connect(action, &QAction::triggered, this, act);
    };
    if (editable) {
        // Undo only of what this entry keeps, and none of Qt's in a long text, whose undo would
        // empty the entry.
        add(QLineEdit::tr("&Undo"), QKeySequence::Undo, QStringLiteral("edit-undo"),
            can_undo_removal() || (isUndoAvailable() && !drawn_in_part_), [this] {
                if (can_undo_removal())
                    undo_removal();
                else if (!drawn_in_part_)
                    undo();
            });
        add(QLineEdit::tr("&Redo"), QKeySequence::Redo, QStringLiteral("edit-redo"),
            isRedoAvailable() && !drawn_in_part_, [this] { redo(); });
        menu->addSeparator();
        add(QLineEdit::tr("Cu&t"), QKeySequence::Cut, QStringLiteral("edit-cut"), hasSelectedText(),
            [this] { cut_selection(); });
    }
    add(QLineEdit::tr("&Copy"), QKeySequence::Copy, QStringLiteral("edit-copy"), hasSelectedText(),
        [this] { copy_selection(); });
    if (editable) {
        // Whether there is a text to paste, asked without taking it.
        const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
        add(QLineEdit::tr("&Paste"), QKeySequence::Paste, QStringLiteral("edit-paste"),
            offered && offered->hasText(), [this] { paste_clipboard(); });
        add(QLineEdit::tr("Delete"), QKeySequence::UnknownKey, QStringLiteral("edit-delete"),
            hasSelectedText(), [this] {
                if (selection_too_long_for_undo())
                    remove_selection_in_one_step();
                else
                    del();
            });
    }
    menu->addSeparator();
    add(QLineEdit::tr("Select All"), QKeySequence::SelectAll, QString(),
        !text().isEmpty() && selectionLength() != text().size(), [this] { selectAll(); });
    menu->popup(event->globalPos());
}
