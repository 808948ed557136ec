// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// What the entry draws, where each character is shown, and the mouse: the entry lays out what
// it shows itself, face by face; Qt's line edit lays its text out in one face only, for its
// keys and undo.
#include "controls/long_text_entry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {

constexpr int text_margin = 2; // as Qt's line edit leaves at its sides

} // namespace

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
    Q_UNUSED(event);
    paint_part();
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
    if (drawn_in_part_) {
        shown.start = qMax<qsizetype>(0, cursor - drawn_around_cursor);
        const qsizetype end = qMin(all.size(), cursor + drawn_around_cursor);
        shown.text = all.mid(shown.start, end - shown.start);
        shown.layout = laid_out_part(shown.text);
    } else {
        shown.text = all;
        if (!preedit_.isEmpty()) {
            shown.text.insert(cursor, preedit_);
            shown.preedit_at = cursor;
            shown.preedit_length = preedit_.size();
        }
        shown.layout = laid_out_whole(shown.text, shown.preedit_at, shown.preedit_length);
    }
    // The cursor where the input method puts it in what it composes.
    const qsizetype cursor_in_text =
        cursor - shown.start + (shown.preedit_length > 0 ? preedit_cursor_ : 0);
    const qreal before_width = shown.layout->lineAt(0).cursorToX(int(cursor_in_text));
    if (drawn_in_part_) {
        // From the left edge when the text's start fits before the cursor; else the cursor
        // near the right edge.
        shown.left = shown.start == 0 && before_width < shown.area.width()
                         ? shown.area.left()
                         : shown.area.right() - text_margin - before_width;
    } else {
        shown.left =
            shown.area.left() - scrolled_by(qRound(before_width),
                                            qRound(shown.layout->lineAt(0).naturalTextWidth()) + 1,
                                            int(shown.area.width()));
    }
    // Centred as Qt's line edit centres its line, in whole pixels.
    const QFontMetrics whole(font());
    const int above = (int(shown.area.height()) - whole.height() + 1) / 2;
    shown.top = shown.area.top() + above;
    shown.cursor_x = shown.left + before_width;
    return shown;
}

int LongTextEntry::scrolled_by(int cursor_x, int width_used, int width) const {
    // As Qt's line edit scrolls its line: not at all where the text fits (it is aligned
    // instead), else only as far as keeps the cursor shown and the line's end at the right
    // edge at the farthest.
    const Qt::Alignment aligned = QStyle::visualAlignment(layoutDirection(), alignment());
    if (width_used <= width) {
        if (aligned & Qt::AlignRight)
            scroll_ = width_used - width + 1;
        else if (aligned & Qt::AlignHCenter)
            scroll_ = (width_used - width) / 2;
        else
            scroll_ = 0;
    } else if (cursor_x - scroll_ >= width) {
        scroll_ = cursor_x - width + 1;
    } else if (cursor_x - scroll_ < 0 && scroll_ < width_used) {
        scroll_ = cursor_x;
    } else if (width_used - scroll_ < width) {
        scroll_ = width_used - width + 1;
    } else {
        scroll_ = qMax(0, scroll_);
    }
    return scroll_;
}

std::shared_ptr<QTextLayout> LongTextEntry::laid_out_whole(const QString& text,
                                                           qsizetype preedit_at,
                                                           qsizetype preedit_length) const {
    const quint64 made = shown_faces_.made();
    if (!whole_layout_ || whole_text_ != text || whole_made_ != made || whole_font_ != font()) {
        // What an input method composes is underlined, as Qt's line edit shows it.
        QList<QTextLayout::FormatRange> composed;
        if (preedit_length > 0) {
            QTextCharFormat underlined;
            underlined.setFontUnderline(true);
            composed.append({int(preedit_at), int(preedit_length), underlined});
        }
        whole_layout_ = laid_out_part(text, composed);
        whole_text_ = text;
        whole_made_ = made;
        whole_font_ = font();
    }
    return whole_layout_;
}

std::shared_ptr<QTextLayout>
LongTextEntry::laid_out_part(const QString& text,
                             const QList<QTextLayout::FormatRange>& also) const {
    auto layout = std::make_shared<QTextLayout>(text, font());
    // As Qt's line edit lays out its line.
    QTextOption option = layout->textOption();
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    layout->setFormats(face_runs_.runs(text) + also);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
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
    // The selection as Qt's line edit draws it: highlighted, in the highlighted text's colour.
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        const qsizetype from = qBound(shown.start, qsizetype(selectionStart()), end);
        const qsizetype to = qBound(shown.start, qsizetype(selectionEnd()), end);
        QTextCharFormat selected;
        selected.setBackground(palette().brush(QPalette::Highlight));
        selected.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append({int(from - shown.start), int(to - from), selected});
    }
    painter.setPen(palette().color(QPalette::Text));
    // On the baseline where Qt's line edit puts it: the font's ascent in whole pixels below
    // the line's top, and the line's ascent's fraction of a pixel.
    const qreal line_ascent = shown.layout->lineAt(0).ascent();
    const qreal baseline =
        shown.top + QFontMetrics(font()).ascent() + line_ascent - qRound(line_ascent);
    shown.layout->draw(&painter, QPointF(shown.left, baseline - line_ascent), selections);
    if (hasFocus())
        painter.fillRect(QRectF(shown.cursor_x, shown.top, 1, metrics.height()),
                         palette().brush(QPalette::Text));
}

QRect LongTextEntry::character_rect(qsizetype offset) const {
    const QString all = text();
    if (offset < 0 || offset >= all.size())
        return {};
    const ShownPart shown = shown_part();
    if (offset < shown.start || offset >= shown.start + shown.text.size())
        return {};
    // The character's advance in the face it is laid out in.
    const qsizetype next =
        offset + (all.at(offset).isHighSurrogate() && offset + 1 < all.size() ? 2 : 1);
    const qreal left = shown.x_of(offset);
    return QRectF(left, shown.top, shown.x_of(next) - left, QFontMetricsF(font()).height())
        .toAlignedRect();
}

qsizetype LongTextEntry::offset_at(QPoint point) const {
    if (!rect().contains(point))
        return -1;
    const ShownPart shown = shown_part();
    // The last shown position at or left of the point.
    qsizetype low = shown.start;
    qsizetype high = shown.start + shown.text.size();
    if (point.x() < shown.x_of(low))
        return -1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (shown.x_of(middle) <= point.x())
            low = middle;
        else
            high = middle - 1;
    }
    return low < text().size() ? low : -1;
}

qsizetype LongTextEntry::position_at(QPoint point) const {
    const ShownPart shown = shown_part();
    qsizetype at = shown.layout->lineAt(0).xToCursor(point.x() - shown.left);
    // Within what an input method composes, or after it: the cursor's place in the text.
    if (shown.preedit_length > 0 && at > shown.preedit_at)
        at = qMax(shown.preedit_at, at - shown.preedit_length);
    return shown.start + at;
}

// The end of the selection the cursor is not at: where the selection grows from.
qsizetype LongTextEntry::selection_anchor() const {
    if (!hasSelectedText())
        return cursorPosition();
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

void LongTextEntry::select_to(qsizetype anchor, qsizetype position) {
    if (position == anchor)
        setCursorPosition(int(position));
    else
        setSelection(int(anchor), int(position - anchor));
}

// Qt's line edit places its cursor by its own layout, in one face: the entry places it by
// what it draws. In a long text a click gives the focus alone.
void LongTextEntry::mousePressEvent(QMouseEvent* event) {
    if (drawn_in_part_) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton)
        return QLineEdit::mousePressEvent(event);
    const qsizetype position = position_at(event->position().toPoint());
    const bool extend =
        event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier);
    mouse_anchor_ = extend ? selection_anchor() : position;
    select_to(mouse_anchor_, position);
    event->accept();
}

void LongTextEntry::mouseMoveEvent(QMouseEvent* event) {
    if (!drawn_in_part_ && (event->buttons() & Qt::LeftButton))
        select_to(mouse_anchor_, position_at(event->position().toPoint()));
    event->accept();
}

void LongTextEntry::mouseDoubleClickEvent(QMouseEvent* event) {
    if (drawn_in_part_ || event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The word at the click, as Qt's line edit selects it: from the word's start to its end,
    // the spaces after it left out.
    const QString all = text();
    const std::shared_ptr<QTextLayout> layout = laid_out_whole(all, 0, 0);
    const qsizetype at = position_at(event->position().toPoint());
    const int next = int(qMin(at + 1, all.size()));
    const int start = layout->previousCursorPosition(next, QTextLayout::SkipWords);
    int end = layout->nextCursorPosition(start, QTextLayout::SkipWords);
    while (end > at && end > start && all.at(end - 1).isSpace())
        --end;
    mouse_anchor_ = start;
    select_to(start, end);
    event->accept();
}
