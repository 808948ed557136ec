// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/name_table.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

// Splits a naming table into records and converts their text from and to QString. Reading keeps
// the bytes undecoded beside their platform and encoding numbers, which decoded_name() needs to
// choose how to decode them. Damage sets a flag, and the records that could be read are still
// returned.
NameRecords read_name_records(const QByteArray& table) {
    const auto u16 = [&table](qsizetype at) -> quint16 {
        return qFromBigEndian<quint16>(table.constData() + at);
    };
    NameRecords read;
    if (table.size() < 6) {
        read.damaged = true;
        return read;
    }
    const qsizetype count = u16(2);
    const qsizetype storage = u16(4);
    for (qsizetype i = 0; i < count; ++i) {
        // Records of 12 bytes follow the 6-byte header: record 2 starts at byte 30 and needs a
        // table of at least 42 bytes.
        const qsizetype record = 6 + i * 12;
        if (record + 12 > table.size()) {
            read.damaged = true;
            break;
        }
        const qsizetype length = u16(record + 8);
        const qsizetype start = storage + u16(record + 10);
        if (start + length > table.size()) {
            read.damaged = true;
            continue;
        }
        read.records.append({u16(record), u16(record + 2), u16(record + 4), u16(record + 6),
                             table.mid(start, length)});
    }
    return read;
}

QString decoded_name(const NameRecord& record) {
    if (record.platform == naming::unicode_platform ||
        record.platform == naming::windows_platform) {
        // A leading U+FEFF is part of the name, not a byte-order mark.
        QStringDecoder decoder(QStringConverter::Utf16BE,
                               QStringConverter::Flag::ConvertInitialBom);
        return decoder(record.text);
    }
    if (record.platform != naming::macintosh_platform || record.encoding != naming::roman_encoding)
        return {};
    for (const char byte : record.text) {
        // The cast matters where char is signed: byte 0x8A would be negative there and pass as
        // ASCII.
        if (static_cast<unsigned char>(byte) >= 0x80)
            return {};
    }
    return QString::fromLatin1(record.text);
}

QByteArray utf16_be(const QString& text) {
    return QStringEncoder(QStringConverter::Utf16BE)(text);
}
