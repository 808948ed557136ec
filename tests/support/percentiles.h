// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// Medians and percentiles of measured figures.

#include <QList>
#include <algorithm>
#include <utility>

// The value at `share` (0 to 1) of the sorted values, by nearest rank: 0.5 the median, 0.99
// the 99th percentile. 0 for no values.
inline double percentile(QList<double> values, double share) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(qMin(values.size() - 1, qsizetype(share * double(values.size()))));
}

inline double median(QList<double> values) {
    return percentile(std::move(values), 0.5);
}
