#pragma once

#include <QStringList>
#include <optional>

// Index of the first family equal to `current` (exact, case-sensitive), or none.
std::optional<qsizetype> index_of_family(const QStringList& families, const QString& current);

// `index + step` wrapped around a list of `count` entries (count > 0): the non-negative
// remainder, so stepping back from the first gives the last and forward from the last the
// first.
qsizetype wrapped_index(qsizetype index, qsizetype step, qsizetype count);
