#pragma once

#include <QFont>
#include <QStringList>

// The sizes offered for the sample: every whole number of points from 8 to 59.
QStringList font_size_entries();

// The sample's font: exactly `family` (never read as a list of fallbacks) at `points`.
QFont sample_font(const QString& family, int points);
