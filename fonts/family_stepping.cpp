// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "fonts/family_stepping.h"

// Steps through a font listing with its repeats removed. The constructor fills names_ and
// positions_ together, so that a name's hash value is its index in names_; stepped_family() looks
// up the current name there and wrapped_index() turns the step into a valid index.
DistinctFamilies::DistinctFamilies(const QStringList& reported) {
    positions_.reserve(reported.size());
    for (const QString& family : reported) {
        if (positions_.contains(family))
            continue;
        positions_.insert(family, names_.size());
        names_.append(family);
    }
}

std::optional<qsizetype> DistinctFamilies::index_of(const QString& family) const {
    const auto found = positions_.constFind(family);
    if (found == positions_.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> stepped_family(const QStringList& reported, const QString& current,
                                      qsizetype step) {
    // Built once per listing: a listing equal to the last one has the same distinct names.
    static QStringList last_reported;
    static DistinctFamilies last_distinct{QStringList{}};
    if (reported != last_reported) {
        last_distinct = DistinctFamilies(reported);
        last_reported = reported;
    }
    const auto current_index = last_distinct.index_of(current);
    if (!current_index)
        return std::nullopt;
    const QStringList& names = last_distinct.names();
    // The count cannot be zero here, because the current name was just found among the names.
    return names.at(wrapped_index(*current_index, step, names.size()));
}

qsizetype wrapped_index(qsizetype index, qsizetype step, qsizetype count) {
    // The % operator keeps the sign of the dividend: index 0, step -1 and count 5 give -1, and
    // adding the count makes it 4.
    const qsizetype remainder = (index + step) % count;
    return remainder < 0 ? remainder + count : remainder;
}
