// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// What a widget has drawn, read from its pixels.

#include <QAbstractItemView>
#include <QImage>
#include <QPixmap>
#include <QScreen>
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
