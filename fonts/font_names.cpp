// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "fonts/font_names.h"

#include "platform/name_table.h"

// Collects family names from a naming table in record order, skipping records of other name IDs,
// names that decode to nothing and exact repeats.
QStringList family_names_in(const QByteArray& name_table) {
    QStringList names;
    for (const NameRecord& record : read_name_records(name_table).records) {
        if (!is_family_name(record.name_id))
            continue;
        const QString name = decoded_name(record);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}
