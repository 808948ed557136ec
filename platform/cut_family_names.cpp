// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/cut_family_names.h"

#include "platform/name_table.h"

// Restores a cut family name by going through the font's Windows family names, passing over those
// that are not longer continuations of the listed one, and keeping the best by language.
QString whole_family_name(const QString& listed, const QByteArray& name_table, quint16 language) {
    QString whole = listed;
    int rank = 0; // 3: in `language`, 2: in US English, 1: in another language
    for (const NameRecord& record : read_name_records(name_table).records) {
        if (record.platform != naming::windows_platform || record.name_id != naming::family_name_id)
            continue;
        const QString name = decoded_name(record);
        if (name.size() <= listed.size() || !name.startsWith(listed))
            continue;
        const int record_rank =
            record.language == language ? 3 : (record.language == naming::us_english ? 2 : 1);
        // Strictly greater, so the first of equally ranked names stays.
        if (record_rank > rank) {
            whole = name;
            rank = record_rank;
        }
    }
    return whole;
}
