// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// What a widget has drawn, read from its pixels.

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

// Width of what is drawn in `image`: from the leftmost to the rightmost pixel that differs
// from the background, the last pixel of its row (so a background shaded from top to
// bottom, as styles draw buttons, is background too).
inline int drawn_width(const QImage& image) {
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb background = image.pixel(image.width() - 1, y);
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return right < 0 ? 0 : right - left + 1;
}

// Width of what is drawn in `row` of the open menu.
inline int drawn_text_width(QAbstractItemView* menu, int row) {
    const QRect area = menu->visualRect(menu->model()->index(row, 0));
    return drawn_width(menu->viewport()->grab(area).toImage());
}

// Width of what `widget` draws in `area` (all of it when none is given), painted anew.
inline int drawn_width(QWidget* widget, QRect area = {}) {
    return drawn_width(widget->grab(area.isNull() ? widget->rect() : area).toImage());
}

// What the window shows of `widget`: its pixels as last painted into the window. grab() paints
// the widget anew, so it shows a change that was never painted; this does not. Where the
// platform keeps no pixels of the window, the image is null.
inline QImage on_screen(QWidget* widget) {
    const QPoint at = widget->mapTo(widget->window(), QPoint());
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Width of `text` drawn in `font` at `ratio` device pixels to the pixel, as drawn_width()
// measures it.
inline int text_drawn_width(const QFont& font, const QString& text, qreal ratio) {
    const QFontMetrics metrics(font);
    const int margin = metrics.height();
    QImage image(QSize(metrics.horizontalAdvance(text) + 2 * margin, 2 * metrics.height()) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(margin, metrics.height()), text);
    painter.end();
    return drawn_width(image);
}

// Checks that `text` in `font` is drawn in `area` of `widget` (painted anew): what is drawn
// there is no wider than the text, give or take `slack` pixels (for a text cursor beside it),
// and at least half as wide as the text or, where the area cuts the text, as the area.
inline void verify_drawn_text(QWidget* widget, const QRect& area, const QFont& font,
                              const QString& text, int slack = 1) {
    const qreal ratio = widget->devicePixelRatioF();
    const int drawn = drawn_width(widget->grab(area).toImage());
    const int expected = text_drawn_width(font, text, ratio);
    const int room = qRound(area.width() * ratio);
    QVERIFY2(expected > 0 && drawn >= qMin(expected, room) / 2 && drawn <= expected + slack,
             qPrintable(QStringLiteral("%1 pixels drawn where \"%2\" takes %3")
                            .arg(drawn)
                            .arg(text.left(40))
                            .arg(expected)));
}

// The pixels that differ between two drawings of the same size.
inline qsizetype differing_pixels(const QImage& one, const QImage& other) {
    qsizetype count = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x)
            count += one.pixel(x, y) != other.pixel(x, y);
    }
    return count;
}

inline constexpr int no_match = 100;

// The horizontal shift, of up to two pixels, at which `drawn` has the pixels of `expected`
// in `area`; no_match where there is none.
inline int best_shift(const QImage& drawn, const QImage& expected, QRect area) {
    for (const int shift : {0, -1, 1, -2, 2}) {
        bool same = true;
        for (int y = area.top(); same && y <= area.bottom(); ++y) {
            for (int x = area.left(); same && x <= area.right(); ++x)
                same = drawn.pixel(x, y) == expected.pixel(x + shift, y);
        }
        if (same)
            return shift;
    }
    return no_match;
}

// The pixels `widget` draws, painted anew.
inline QImage drawing_of(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
