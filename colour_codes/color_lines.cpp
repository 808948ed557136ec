// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "colour_codes/color_lines.h"

namespace {

// Compares against ASCII ranges only, so digits of other scripts give nothing, and an empty result
// stays distinct from the value 0.
std::optional<int> hex_digit(QChar digit) {
    const char16_t c = digit.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return std::nullopt;
}

} // namespace

std::optional<ColorLines> color_lines(const QString& color_text) {
    // The size is tested first because front() needs a non-empty string; it also keeps the indexes
    // below, 1 to 6, in range.
    if (color_text.size() != 7 || color_text.front() != u'#')
        return std::nullopt;
    int channels[3] = {};
    for (int channel = 0; channel < 3; ++channel) {
        const auto high = hex_digit(color_text.at(1 + 2 * channel));
        const auto low = hex_digit(color_text.at(2 + 2 * channel));
        if (!high || !low)
            return std::nullopt;
        // For "#ff8000" the pairs give 15 * 16 + 15 = 255, 8 * 16 + 0 = 128 and 0.
        channels[channel] = *high * 16 + *low;
    }
    return ColorLines{
        QStringLiteral("RGB (%1, %2, %3) - CSS, JavaScript")
            .arg(channels[0])
            .arg(channels[1])
            .arg(channels[2]),
        QStringLiteral("Hex %1 - CSS, HTML").arg(color_text),
    };
}
