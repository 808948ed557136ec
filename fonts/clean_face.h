// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QFont>
#include <QStringView>

// Whether the face Qt draws `font` in renders every character of `text` it has without
// failing, at the size `font` has on a device of `device_pixel_ratio` device pixels per pixel
// (see draws_cleanly() in platform/face_check.h). Qt 6.4 crashes on a glyph that fails to
// render, so a face that fails here is never drawn in. The ratio is that of the widget drawn
// on (QWidget::devicePixelRatioF()): Qt renders the glyphs at the font's size times it.
bool face_draws_cleanly(const QFont& font, QStringView text, qreal device_pixel_ratio);

// The application's interface font at the size of `font`: what is drawn instead of a face
// that does not draw cleanly.
QFont interface_font_like(const QFont& font);
