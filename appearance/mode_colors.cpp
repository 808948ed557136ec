// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "appearance/mode_colors.h"

namespace {
// These values carry no alpha byte; QColor's QRgb constructor ignores alpha and makes each opaque,
// so 0x333333 is a solid grey, not a transparent one.
constexpr QRgb gray20 = 0x333333;
constexpr QRgb gray30 = 0x4d4d4d;
constexpr QRgb white = 0xffffff;
constexpr QRgb black = 0x000000;
} // namespace

ModeColors mode_colors(bool dark_mode, const QColor& system_button_face) {
    if (dark_mode)
        return {QColor(gray20), QColor(gray30), QColor(white)};
    return {system_button_face, QColor(white), QColor(black)};
}
