#include "controls/long_text_entry.h"

#include "controls/long_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionFrame>
#include <utility>

namespace {

// Characters drawn on either side of the cursor: more than the widest entry shows.
constexpr qsizetype drawn_around_cursor = 400;
constexpr int text_margin = 2; // as Qt's line edit leaves at its sides

} // namespace

LongTextEntry::LongTextEntry(QWidget* parent)
    : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { follow_length(text.size()); });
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
        const QString pasted = QGuiApplication::clipboard()->text(
            selection ? QClipboard::Selection : QClipboard::Clipboard);
        if (pasted_in_one_step(pasted)) {
            event->accept();
            return;
        }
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
    if (isReadOnly())
        return;
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!pasted_in_one_step(pasted))
        paste();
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
    // As Qt's line edit, but its actions go through this entry's own where Qt's would fail a
    // long text: paste, copy and cut in one step, and undo only of what this entry keeps. Qt
    // names its actions with its own translations of these texts.
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto take_over = [this](QAction* action, void (LongTextEntry::*own)()) {
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, own);
    };
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        if (text.startsWith(QLineEdit::tr("&Paste"))) {
            take_over(action, &LongTextEntry::paste_clipboard);
        } else if (text.startsWith(QLineEdit::tr("&Undo"))) {
            if (can_undo_removal()) {
                action->setEnabled(true);
                take_over(action, &LongTextEntry::undo_removal);
            } else if (drawn_in_part_) {
                action->setEnabled(false);
            }
        } else if (drawn_in_part_ && text.startsWith(QLineEdit::tr("&Redo"))) {
            action->setEnabled(false);
        } else if (drawn_in_part_ && text.startsWith(QLineEdit::tr("&Copy"))) {
            // Qt offers no copy from an entry that does not echo its text.
            action->setEnabled(hasSelectedText());
            take_over(action, &LongTextEntry::copy_selection);
        } else if (drawn_in_part_ && text.startsWith(QLineEdit::tr("Cu&t"))) {
            action->setEnabled(hasSelectedText() && !isReadOnly());
            take_over(action, &LongTextEntry::cut_selection);
        } else if (text == QLineEdit::tr("Delete") && selection_too_long_for_undo()) {
            take_over(action, &LongTextEntry::remove_selection_in_one_step);
        }
    }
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
    const QString dropped = event->mimeData()->text();
    const bool long_drop = is_long_text(dropped.size());
    if (isReadOnly() || dropped.isNull() || event->source() == this ||
        (!long_drop && !drawn_in_part_))
        return QLineEdit::dropEvent(event);
    // As a paste: a long text in one step (see above), placed where it was dropped.
    if (!drawn_in_part_)
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
    deselect();
    event->acceptProposedAction();
    if (long_drop)
        put_in_one_step(dropped);
    else
        insert(dropped);
    setFocus(Qt::OtherFocusReason);
}

void LongTextEntry::paintEvent(QPaintEvent* event) {
    // Qt's own painting measures the whole text, whatever it shows.
    if (drawn_in_part_)
        paint_part();
    else
        QLineEdit::paintEvent(event);
}

void LongTextEntry::paint_part() {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins())
                           .adjusted(text_margin, 0, -text_margin, 0);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setClipRect(area);

    const QString all = text();
    const qsizetype cursor = cursorPosition();
    const qsizetype start = qMax<qsizetype>(0, cursor - drawn_around_cursor);
    const qsizetype end = qMin(all.size(), cursor + drawn_around_cursor);
    const QString before = all.mid(start, cursor - start);
    const QString part = before + all.mid(cursor, end - cursor);
    const QFontMetricsF metrics(font());
    const qreal before_width = metrics.horizontalAdvance(before);
    // From the left edge when the text's start fits before the cursor; else the cursor near
    // the right edge, as Qt's line edit scrolls a long line.
    const qreal left = start == 0 && before_width < area.width()
                           ? area.left()
                           : area.right() - text_margin - before_width;
    const qreal top = area.top() + (area.height() - metrics.height()) / 2;
    const auto x_of = [&](qsizetype position) {
        return left + metrics.horizontalAdvance(part.left(position - start));
    };
    if (hasSelectedText()) {
        const qsizetype from = qBound(start, qsizetype(selectionStart()), end);
        const qsizetype to = qBound(start, qsizetype(selectionEnd()), end);
        painter.fillRect(QRectF(x_of(from), top, x_of(to) - x_of(from), metrics.height()),
                         palette().brush(QPalette::Highlight));
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QPointF(left, top + metrics.ascent()), part);
    if (hasFocus())
        painter.fillRect(QRectF(left + before_width, top, 1, metrics.height()),
                         palette().brush(QPalette::Text));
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
    if (drawn_in_part_) {
        event->accept();
        return;
    }
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        !isReadOnly()) {
        // Qt's middle-button paste: the selection goes in at the clicked place.
        const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (is_long_text(pasted.size())) {
            deselect();
            put_in_one_step(pasted);
            event->accept();
            return;
        }
        follow_length(text().size() + pasted.size());
    }
    QLineEdit::mouseReleaseEvent(event);
}

void LongTextEntry::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!drawn_in_part_)
        return QLineEdit::mouseDoubleClickEvent(event);
    event->accept();
}
