// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "fonts/font_names.h"

#include <QtEndian>

namespace {

// Reads family names out of a font's binary naming table. family_records() walks the big-endian
// records, keeps those with a family name ID and decodes their text. family_names_in() reduces the
// result to distinct names, while whole_family_name() ranks the Windows records by language to
// complete a shortened name.
constexpr quint16 unicode_platform = 0;
constexpr quint16 macintosh_platform = 1;
constexpr quint16 windows_platform = 3;
constexpr quint16 roman_encoding = 0;
constexpr quint16 legacy_family_id = 1;
constexpr quint16 us_english = 0x0409;

bool is_family_name(quint16 name_id) {
    return name_id == legacy_family_id || name_id == 16 || name_id == 21;
}

// Steps by whole two-byte units, so an odd last byte is ignored rather than read past the end.
QString utf16_be(const char* text, qsizetype length) {
    QString decoded;
    for (qsizetype at = 0; at + 1 < length; at += 2)
        decoded.append(QChar(qFromBigEndian<quint16>(text + at)));
    return decoded;
}

// Mac Roman agrees with ASCII; a name with any other byte is left out rather than misread.
QString mac_roman_ascii(const char* text, qsizetype length) {
    for (qsizetype at = 0; at < length; ++at) {
        if (static_cast<unsigned char>(text[at]) >= 0x80)
            return {};
    }
    return QString::fromLatin1(text, length);
}

struct NameRecord {
    quint16 platform = 0;
    quint16 language = 0;
    quint16 name_id = 0;
    QString name; // empty where its encoding is not read
};

// The family names of `name_table` in the order stored, each record decoded.
QList<NameRecord> family_records(const QByteArray& name_table) {
    const auto u16 = [&name_table](qsizetype at) -> quint16 {
        return qFromBigEndian<quint16>(name_table.constData() + at);
    };
    // u16() does no bounds check of its own, so the six header bytes must be present before the
    // count and storage offset are read.
    if (name_table.size() < 6)
        return {};
    const qsizetype count = u16(2);
    const qsizetype storage = u16(4);
    QList<NameRecord> records;
    for (qsizetype i = 0; i < count; ++i) {
        // Records of 12 bytes follow the 6-byte header, so record 2 starts at byte 30. The count
        // is only the table's claim; the check below ends the walk at the last complete record.
        const qsizetype record = 6 + i * 12;
        if (record + 12 > name_table.size())
            break;
        const quint16 platform = u16(record);
        const quint16 encoding = u16(record + 2);
        const quint16 name_id = u16(record + 6);
        const qsizetype length = u16(record + 8);
        const qsizetype start = storage + u16(record + 10);
        // The sums are made in qsizetype, so two large 16-bit offsets cannot wrap round and pass
        // this check.
        if (!is_family_name(name_id) || start + length > name_table.size())
            continue;
        const char* text = name_table.constData() + start;
        QString name;
        if (platform == unicode_platform || platform == windows_platform)
            name = utf16_be(text, length);
        else if (platform == macintosh_platform && encoding == roman_encoding)
            name = mac_roman_ascii(text, length);
        records.append({platform, u16(record + 4), name_id, name});
    }
    return records;
}

} // namespace

QStringList family_names_in(const QByteArray& name_table) {
    QStringList names;
    for (const NameRecord& record : family_records(name_table)) {
        if (!record.name.isEmpty() && !names.contains(record.name))
            names.append(record.name);
    }
    return names;
}

QString whole_family_name(const QString& listed, const QByteArray& name_table, quint16 language) {
    QString whole = listed;
    int rank = 0; // 3: in `language`, 2: in US English, 1: in another language
    for (const NameRecord& record : family_records(name_table)) {
        // A name that was not decoded is empty, so the length test drops it too.
        if (record.platform != windows_platform || record.name_id != legacy_family_id ||
            record.name.size() <= listed.size() || !record.name.startsWith(listed))
            continue;
        const int record_rank =
            record.language == language ? 3 : (record.language == us_english ? 2 : 1);
        // Strictly greater, so the first stored record wins within a rank. Starting from 0, a name
        // in another language (1) replaces the listed one, and a later US English name (2)
        // replaces that.
        if (record_rank > rank) {
            whole = record.name;
            rank = record_rank;
        }
    }
    return whole;
}
