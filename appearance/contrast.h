// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QColor>
#include <QString>

// The contrast ratio of two colours as WCAG 2 defines it: (L1 + 0.05) / (L2 + 0.05), with L1
// the relative luminance of the lighter colour and L2 that of the darker. From 1 (the same
// colour) to 21 (black and white). Alpha is ignored.
double contrast_ratio(const QColor& first, const QColor& second);

// One sentence on how well `text` reads on `background`: the ratio, rounded down to one
// decimal so that it never shows a band it falls short of, and the WCAG 2 level it reaches,
// e.g. "Contrast 4.6:1 against #333333: enough for large text (AA), too little for body
// text."
QString contrast_description(const QColor& text, const QColor& background);
