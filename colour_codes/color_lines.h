// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QString>
#include <optional>

// The two lines that show a colour: its decimal red, green and blue values, and its colour
// text, each with the web notations that use it.
struct ColorLines {
    QString rgb; // "RGB (255, 128, 0) - CSS, JavaScript"
    QString hex; // "Hex #ff8000 - CSS, HTML"
};

// The lines for a colour text, "#" and six hexadecimal digits in either letter case; the
// hex line repeats the text as given. Nothing for any other text.
std::optional<ColorLines> color_lines(const QString& color_text);
