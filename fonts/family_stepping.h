// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QHash>
#include <QStringList>
#include <optional>

// The families of a listing without repeats: each name at its first occurrence, in the order
// reported, with a hash from name to position so that a name is found without a scan.
class DistinctFamilies {
public:
    explicit DistinctFamilies(const QStringList& reported);

    // Position of `family` (exact, case-sensitive) among the distinct names, or none.
    std::optional<qsizetype> index_of(const QString& family) const;
    const QStringList& names() const { return names_; }

private:
    QStringList names_;
    QHash<QString, qsizetype> positions_;
};

// The family one step (-1 up, +1 down) away from `current` among the distinct names of
// `reported`, wrapping round; none while `current` is not reported. Repeated names count
// once, at their first occurrence, so every family is reached once per round in either
// direction. The distinct names of the last listing are kept and reused while the listing
// handed in equals it (the system lister hands out one shared list while nothing changed,
// which compares equal at once).
std::optional<QString> stepped_family(const QStringList& reported, const QString& current,
                                      qsizetype step);

// `index + step` wrapped around a list of `count` entries (count > 0): the non-negative
// remainder, so stepping back from the first gives the last and forward from the last the
// first.
qsizetype wrapped_index(qsizetype index, qsizetype step, qsizetype count);
