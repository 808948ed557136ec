// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QColor>

// The three colours of an appearance mode.
struct ModeColors {
    QColor window_background;
    QColor control_background;
    QColor text;
};

// The dark palette, or the light one. The light window background is the platform's colour
// for button faces, `system_button_face`.
ModeColors mode_colors(bool dark_mode, const QColor& system_button_face);

// The copy rows' frames and the footer are this colour in every mode.
inline constexpr QRgb always_white = 0xffffff;
