// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/long_text_entry.h"

#include "controls/long_text.h"
#include "controls/text_around.h"
#include "faces/clean_face.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <functional>
#include <utility>

namespace {

// Characters drawn on either side of the cursor: more than the widest entry shows.
constexpr qsizetype drawn_around_cursor = 400;
constexpr int text_margin = 2; // as Qt's line edit leaves at its sides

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
    QString drawn = text();
    if (drawn_in_part_) {
        const qsizetype start = qMax<qsizetype>(0, cursorPosition() - drawn_around_cursor);
        drawn = drawn.mid(start, cursorPosition() + drawn_around_cursor - start);
    }
    CleanDrawing drawing =
        shown_faces_.drawing(QApplication::font(this), drawn, devicePixelRatioF());
    // A character that only failing faces have cannot be left out of what the user typed:
    // Qt is then kept from falling back at all, and draws it as the first face's box.
    if (!drawing.left_out.isEmpty())
        drawing.font.setStyleStrategy(QFont::NoFontMerging);
    if (drawing.font != font())
        setFont(drawing.font);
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
    const auto next_char = [&] {
        const TextPiece next = text_piece(all, cursor, QAccessible::CharBoundary, NextTo::at);
        return next.start < 0 ? cursor : next.end;
    };
    const auto previous_char = [&] {
        const TextPiece previous =
            text_piece(all, cursor, QAccessible::CharBoundary, NextTo::before);
        return previous.start < 0 ? cursor : previous.start;
    };
    const auto next_word = [&] {
        const TextPiece word = text_piece(all, cursor, QAccessible::WordBoundary, NextTo::at);
        qsizetype end = word.start < 0 ? all.size() : word.end;
        while (end < all.size() && all.at(end).isSpace())
            ++end;
        return end;
    };
    const auto previous_word = [&] {
        qsizetype start = cursor;
        while (start > 0 && all.at(start - 1).isSpace())
            --start;
        if (start == 0)
            return start;
        // The start of the word the character before is in.
        const TextPiece word = text_piece(all, start - 1, QAccessible::WordBoundary, NextTo::at);
        return word.start < 0 ? qsizetype(0) : word.start;
    };
    struct Move {
        QKeySequence::StandardKey key;
        bool mark;
        std::function<qsizetype()> to;
    };
    const Move moves[] = {
        {QKeySequence::MoveToNextChar, false, next_char},
        {QKeySequence::MoveToPreviousChar, false, previous_char},
        {QKeySequence::SelectNextChar, true, next_char},
        {QKeySequence::SelectPreviousChar, true, previous_char},
        {QKeySequence::MoveToNextWord, false, next_word},
        {QKeySequence::MoveToPreviousWord, false, previous_word},
        {QKeySequence::SelectNextWord, true, next_word},
        {QKeySequence::SelectPreviousWord, true, previous_word},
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
        const qsizetype to = move.to();
        if (move.mark)
            setSelection(int(anchor), int(to - anchor));
        else
            setCursorPosition(int(to));
        return true;
    }
    if (event == QKeySequence::Delete && !hasSelectedText() && !isReadOnly()) {
        const qsizetype to = next_char();
        if (to > cursor) {
            setSelection(int(cursor), int(to - cursor));
            del();
        }
        return true;
    }
    return false;
}

bool LongTextEntry::removes_selection(QKeyEvent* event) {
    for (const QKeySequence::StandardKey removing :
         {QKeySequence::Delete, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord}) {
        if (event == removing)
            return true;
    }
    const bool typed = !event->text().isEmpty() && event->text().front().isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    return event->key() == Qt::Key_Backspace || typed;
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

void LongTextEntry::paste_clipboard() {
    if (!isReadOnly())
        paste_text(QGuiApplication::clipboard()->text());
}

void LongTextEntry::paste_text(const QString& pasted) {
    if (pasted_in_one_step(pasted))
        return;
    if (pasted.isEmpty() && !hasSelectedText())
        return;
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

// Where the text is not laid out, the drag cannot be placed in it (Qt's line edit would move
// the cursor to the start): a drop goes in at the cursor.
void LongTextEntry::dragEnterEvent(QDragEnterEvent* event) {
    if (!drawn_in_part_)
        return QLineEdit::dragEnterEvent(event);
    accept_drag_at_cursor(event);
}

void LongTextEntry::dragMoveEvent(QDragMoveEvent* event) {
    if (!drawn_in_part_)
        return QLineEdit::dragMoveEvent(event);
    accept_drag_at_cursor(event);
}

void LongTextEntry::accept_drag_at_cursor(QDragMoveEvent* event) {
    if (!isReadOnly() && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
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
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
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

void LongTextEntry::paintEvent(QPaintEvent* event) {
    if (no_face_passes_) {
        // The frame and the cursor alone.
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
        if (hasFocus())
            painter.fillRect(cursorRect(), palette().brush(QPalette::Text));
        return;
    }
    // Qt's own painting measures the whole text, whatever it shows.
    if (drawn_in_part_)
        paint_part();
    else
        QLineEdit::paintEvent(event);
}

LongTextEntry::ShownPart LongTextEntry::shown_part() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    ShownPart shown;
    shown.area = QRectF(style()
                            ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                            .marginsRemoved(textMargins())
                            .adjusted(text_margin, 0, -text_margin, 0));
    const QString all = text();
    const qsizetype cursor = cursorPosition();
    shown.start = qMax<qsizetype>(0, cursor - drawn_around_cursor);
    const qsizetype end = qMin(all.size(), cursor + drawn_around_cursor);
    const QString before = all.mid(shown.start, cursor - shown.start);
    shown.text = before + all.mid(cursor, end - cursor);
    const QFontMetricsF metrics(font());
    const qreal before_width = metrics.horizontalAdvance(before);
    // From the left edge when the text's start fits before the cursor; else the cursor near
    // the right edge, as Qt's line edit scrolls a long line.
    shown.left = shown.start == 0 && before_width < shown.area.width()
                     ? shown.area.left()
                     : shown.area.right() - text_margin - before_width;
    shown.top = shown.area.top() + (shown.area.height() - metrics.height()) / 2;
    shown.cursor_x = shown.left + before_width;
    return shown;
}

void LongTextEntry::paint_part() {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const ShownPart shown = shown_part();
    painter.setClipRect(shown.area);
    const QFontMetricsF metrics(font());
    const qsizetype end = shown.start + shown.text.size();
    if (hasSelectedText()) {
        const qsizetype from = qBound(shown.start, qsizetype(selectionStart()), end);
        const qsizetype to = qBound(shown.start, qsizetype(selectionEnd()), end);
        const qreal left = shown.x_of(from, metrics);
        painter.fillRect(QRectF(left, shown.top, shown.x_of(to, metrics) - left, metrics.height()),
                         palette().brush(QPalette::Highlight));
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QPointF(shown.left, shown.top + metrics.ascent()), shown.text);
    if (hasFocus())
        painter.fillRect(QRectF(shown.cursor_x, shown.top, 1, metrics.height()),
                         palette().brush(QPalette::Text));
}

QRect LongTextEntry::character_rect(qsizetype offset) const {
    const QString all = text();
    if (offset < 0 || offset >= all.size())
        return {};
    const QFontMetricsF metrics(font());
    const qreal width = metrics.horizontalAdvance(all.at(offset));
    if (drawn_in_part_) {
        const ShownPart shown = shown_part();
        if (offset < shown.start || offset >= shown.start + shown.text.size())
            return {};
        return QRectF(shown.x_of(offset, metrics), shown.top, width, metrics.height())
            .toAlignedRect();
    }
    // Qt's cursor rectangle is centred on the cursor; characters are measured from there.
    const QRectF cursor = cursorRect();
    const qsizetype at = cursorPosition();
    const qreal x =
        offset >= at
            ? cursor.center().x() + metrics.horizontalAdvance(all.mid(at, offset - at))
            : cursor.center().x() - metrics.horizontalAdvance(all.mid(offset, at - offset));
    return QRectF(x, cursor.center().y() - metrics.height() / 2, width, metrics.height())
        .toAlignedRect();
}

qsizetype LongTextEntry::offset_at(QPoint point) {
    if (!rect().contains(point))
        return -1;
    if (!drawn_in_part_)
        return cursorPositionAt(point);
    const ShownPart shown = shown_part();
    const QFontMetricsF metrics(font());
    // The last shown position at or left of the point.
    qsizetype low = shown.start;
    qsizetype high = shown.start + shown.text.size();
    if (point.x() < shown.x_of(low, metrics))
        return -1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (shown.x_of(middle, metrics) <= point.x())
            low = middle;
        else
            high = middle - 1;
    }
    return low < text().size() ? low : -1;
}

// The mouse cannot place the cursor in a text Qt has not laid out: a click gives the focus.
void LongTextEntry::mousePressEvent(QMouseEvent* event) {
    if (!drawn_in_part_)
        return QLineEdit::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void LongTextEntry::mouseMoveEvent(QMouseEvent* event) {
    if (!drawn_in_part_)
        return QLineEdit::mouseMoveEvent(event);
    event->accept();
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

void LongTextEntry::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!drawn_in_part_)
        return QLineEdit::mouseDoubleClickEvent(event);
    event->accept();
}
