// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/color_handlers.h"

#include "app/main_window.h"
#include "appearance/widget_colors.h"
#include "colour_codes/color_lines.h"
#include "controls/text_variable.h"

#include <QLabel>

void update_color(MainWindow& window) {
    const std::optional<QString> picked = window.platform.pick_color(&window.root);
    // Both checks come before the first change, so a cancelled picker or a text that color_lines
    // refuses leaves the sample and both lines as they were.
    if (!picked || !color_lines(*picked))
        return;
    set_text_color(window.text_label, QColor::fromString(*picked));
    update_color_codes(window, *picked);
}

void update_color_codes(MainWindow& window, const QString& color_code) {
    const std::optional<ColorLines> lines = color_lines(color_code);
    // Needed although update_color has already checked its pick: a direct caller may pass any
    // text.
    if (!lines)
        return;
    window.color_rgb->set(lines->rgb);
    window.color_hex->set(lines->hex);
}
