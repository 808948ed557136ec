// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QTextLayout>
#include <memory>

class QPainter;
class QPaintDevice;

// A text laid out in lines as QPainter::drawText(rect, flags, text) lays it out (its flags
// after QStyle::visualAlignment; no wrapping, no mnemonics), each character in the format of
// its run of `runs`: a line at each line break, tabs expanded where the text is aligned to
// its start, lines on whole pixels. (A right-aligned right-to-left line is placed by its
// advance alone: QPainter also moves it by the width of its trailing spaces.)
class TextBlock {
public:
    TextBlock(const QString& text, const QFont& font, const QList<QTextLayout::FormatRange>& runs,
              int flags, const QPaintDevice* device);

    // The widest line's width and the lines' height.
    QSizeF size() const { return size_; }
    // Draws the block in `rect`, aligned there by the flags, clipped to it where it is larger.
    void draw(QPainter& painter, const QRectF& rect) const;

private:
    std::unique_ptr<QTextLayout> layout_;
    int flags_ = 0;
    QSizeF size_;
};
