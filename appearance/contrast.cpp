// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "appearance/contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// One sRGB channel, 0 to 255, as linear light.
double linear(int channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relative_luminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

// The WCAG 2 thresholds: 3:1 for large text, 4.5:1 for body text (AA), 7:1 for body text
// at the enhanced level (AAA).
constexpr double large_text = 3.0;
constexpr double body_text = 4.5;
constexpr double body_text_enhanced = 7.0;

QString verdict(double ratio) {
    if (ratio >= body_text_enhanced)
        return QStringLiteral("enough for body text (AAA).");
    if (ratio >= body_text)
        return QStringLiteral("enough for body text (AA), too little for AAA.");
    if (ratio >= large_text)
        return QStringLiteral("enough for large text (AA), too little for body text.");
    return QStringLiteral("too little for any text.");
}

} // namespace

double contrast_ratio(const QColor& first, const QColor& second) {
    const double a = relative_luminance(first);
    const double b = relative_luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QString contrast_description(const QColor& text, const QColor& background) {
    const double ratio = contrast_ratio(text, background);
    // A hair above the true value, so that 21 computed as 20.999... still shows as 21.
    const double shown = std::floor(ratio * 10 + 1e-9) / 10;
    return QStringLiteral("Contrast %1:1 against %2: %3")
        .arg(QString::number(shown), background.name(), verdict(ratio));
}
