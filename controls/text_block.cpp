// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/text_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <QtMath>

// Lays a text out once, in the constructor, and paints the kept lines as often as asked. The
// constructor swaps control characters for ones the layout can place, stacks the lines downwards
// from y 0 and records the block's size. Drawing works only from that layout, the size and the
// flags given at construction, so a change of text, font, runs, flags or device needs a new block.
TextBlock::TextBlock(const QString& text, const QFont& font,
                     const QList<QTextLayout::FormatRange>& runs, int flags,
                     const QPaintDevice* device)
    : flags_(flags) {
    const bool right_to_left = flags & Qt::TextForceRightToLeft;
    const bool expand_tabs =
        (flags & Qt::TextExpandTabs) && (((flags & Qt::AlignLeft) && !right_to_left) ||
                                         ((flags & Qt::AlignRight) && right_to_left));
    // As QPainter: the same number of characters, so the runs still fit.
    QString shown = text;
    for (QChar& character : shown) {
        if (character == u'\r' || (character == u'\t' && !expand_tabs))
            character = u' ';
        else if (character == u'\n')
            character = QChar::LineSeparator;
    }
    layout_ = std::make_unique<QTextLayout>(shown, font, device);
    // The layout's font is the given one adapted to the device, so leading and tab stops match the
    // lines.
    const QFontMetricsF metrics(layout_->font());
    QTextOption option;
    option.setTextDirection(right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft); // each line is aligned when drawn
    if (expand_tabs && shown.contains(u'\t'))
        option.setTabStopDistance(qRound(metrics.horizontalAdvance(u'x') * 8));
    layout_->setTextOption(option);
    layout_->setFormats(runs);
    // An empty text gets no lines but still reports the height of one.
    if (shown.isEmpty()) {
        size_ = {0, metrics.height()};
        return;
    }
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    const qreal leading = metrics.leading();
    qreal height = -leading;
    qreal width = 0;
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        // Wide enough that lines end at the separators put in above, not for want of room.
        line.setLineWidth(0x01000000);
        height = qCeil(height + leading); // lines on whole pixels
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
    }
    layout_->endLayout();
    size_ = {width, height};
}

void TextBlock::draw(QPainter& painter, const QRectF& rect) const {
    if (layout_->text().isEmpty())
        return;
    qreal top = 0;
    if (flags_ & Qt::AlignBottom)
        top = rect.height() - size_.height();
    else if (flags_ & Qt::AlignVCenter)
        top = (rect.height() - size_.height()) / 2;
    qreal left = 0;
    if (flags_ & Qt::AlignRight)
        left = rect.width() - size_.width();
    else if (flags_ & Qt::AlignHCenter)
        left = (rect.width() - size_.width()) / 2;
    // A block 120 wide, right-aligned in a rect 100 wide, has left at -20 and is clipped.
    const bool clipped = !rect.contains(QRectF(rect.topLeft() + QPointF(left, top), size_));
    if (clipped) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (int at = 0; at < layout_->lineCount(); ++at) {
        const QTextLine line = layout_->lineAt(at);
        const qreal advance = line.horizontalAdvance();
        qreal x = 0;
        if (flags_ & Qt::AlignRight)
            x = rect.width() - advance;
        else if (flags_ & Qt::AlignHCenter)
            x = (rect.width() - advance) / 2;
        // The line adds its own y from the constructor, so every line gets the same top.
        line.draw(&painter, QPointF(rect.x() + x, rect.y() + top));
    }
    if (clipped)
        painter.restore();
}
