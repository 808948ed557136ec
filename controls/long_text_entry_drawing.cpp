// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// What the entry draws of a long text, where each character is shown, and the mouse in a text
// that Qt has not laid out.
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
    shown.text = all.mid(shown.start, end - shown.start);
    shown.layout = laid_out_part(shown.text);
    const QFontMetricsF metrics(font());
    const qreal before_width = shown.layout->lineAt(0).cursorToX(int(cursor - shown.start));
    // From the left edge when the text's start fits before the cursor; else the cursor near
    // the right edge, as Qt's line edit scrolls a long line.
    shown.left = shown.start == 0 && before_width < shown.area.width()
                     ? shown.area.left()
                     : shown.area.right() - text_margin - before_width;
    // Centred as Qt's line edit centres its line, in whole pixels.
    const QFontMetrics whole(font());
    const int above = (int(shown.area.height()) - whole.height() + 1) / 2;
    shown.top = shown.area.top() + above;
    shown.cursor_x = shown.left + before_width;
    return shown;
}

std::shared_ptr<QTextLayout> LongTextEntry::laid_out_part(const QString& text) const {
    auto layout = std::make_shared<QTextLayout>(text, font());
    // As Qt's line edit lays out its line.
    QTextOption option = layout->textOption();
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    layout->setFormats(part_runs_.runs(text));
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
    if (hasSelectedText()) {
        const qsizetype from = qBound(shown.start, qsizetype(selectionStart()), end);
        const qsizetype to = qBound(shown.start, qsizetype(selectionEnd()), end);
        const qreal left = shown.x_of(from);
        painter.fillRect(QRectF(left, shown.top, shown.x_of(to) - left, metrics.height()),
                         palette().brush(QPalette::Highlight));
    }
    painter.setPen(palette().color(QPalette::Text));
    // On the baseline where Qt's line edit puts it: the font's ascent in whole pixels below
    // the line's top, and the line's ascent's fraction of a pixel.
    const qreal line_ascent = shown.layout->lineAt(0).ascent();
    const qreal baseline =
        shown.top + QFontMetrics(font()).ascent() + line_ascent - qRound(line_ascent);
    shown.layout->draw(&painter, QPointF(shown.left, baseline - line_ascent));
    if (hasFocus())
        painter.fillRect(QRectF(shown.cursor_x, shown.top, 1, metrics.height()),
                         palette().brush(QPalette::Text));
}

QRect LongTextEntry::character_rect(qsizetype offset) const {
    const QString all = text();
    if (offset < 0 || offset >= all.size())
        return {};
    const QFontMetricsF metrics(font());
    if (drawn_in_part_) {
        const ShownPart shown = shown_part();
        if (offset < shown.start || offset >= shown.start + shown.text.size())
            return {};
        // The character's advance in the face it is laid out in.
        const qsizetype next =
            offset + (all.at(offset).isHighSurrogate() && offset + 1 < all.size() ? 2 : 1);
        const qreal left = shown.x_of(offset);
        return QRectF(left, shown.top, shown.x_of(next) - left, metrics.height()).toAlignedRect();
    }
    const qreal width = metrics.horizontalAdvance(all.at(offset));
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

void LongTextEntry::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!drawn_in_part_)
        return QLineEdit::mouseDoubleClickEvent(event);
    event->accept();
}
