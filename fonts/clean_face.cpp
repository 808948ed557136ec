// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "fonts/clean_face.h"

#include "fonts/drawn_face.h"
#include "platform/face_check.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>

bool face_draws_cleanly(const QFont& font, QStringView text, qreal device_pixel_ratio) {
    const QFontInfo face(font);
    // The size Qt's face is made at, fractions of a pixel included, which QFontInfo rounds.
    const QRawFont made = QRawFont::fromFont(font);
    const double pixel_size = made.isValid() ? made.pixelSize() : face.pixelSize();
    const DrawnFace drawn = drawn_face(font);
    return draws_cleanly(drawn.family, pixel_size, device_pixel_ratio, text, drawn.foundry);
}

QFont interface_font_like(const QFont& font) {
    QFont interface_font = QGuiApplication::font();
    if (font.pixelSize() > 0)
        interface_font.setPixelSize(font.pixelSize());
    else
        interface_font.setPointSizeF(font.pointSizeF());
    return interface_font;
}
