/*
 * Finds a family's place in a list and does the wrap-around arithmetic for stepping from it.
 */
#include "app/family_stepping.h"

std::optional<qsizetype> index_of_family(const QStringList& families, const QString& current) {
    const qsizetype index = families.indexOf(current);
    if (index < 0)
        return std::nullopt;
    return index;
}

qsizetype wrapped_index(qsizetype index, qsizetype step, qsizetype count) {
    // The remainder takes the dividend's sign: with 5 entries, (0 - 1) % 5 is -1, and adding 5
    // gives 4, the last index.
    const qsizetype remainder = (index + step) % count;
    return remainder < 0 ? remainder + count : remainder;
}
