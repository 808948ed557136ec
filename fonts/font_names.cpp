// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "fonts/font_names.h"

#include <QtEndian>

namespace {

constexpr quint16 unicode_platform = 0;
constexpr quint16 macintosh_platform = 1;
constexpr quint16 windows_platform = 3;
constexpr quint16 roman_encoding = 0;

bool is_family_name(quint16 name_id) {
    return name_id == 1 || name_id == 16 || name_id == 21;
}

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

} // namespace

QStringList family_names_in(const QByteArray& name_table) {
    const auto u16 = [&name_table](qsizetype at) -> quint16 {
        return qFromBigEndian<quint16>(name_table.constData() + at);
    };
    if (name_table.size() < 6)
        return {};
    const qsizetype count = u16(2);
    const qsizetype storage = u16(4);
    QStringList names;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype record = 6 + i * 12;
        if (record + 12 > name_table.size())
            break;
        const quint16 platform = u16(record);
        const quint16 encoding = u16(record + 2);
        const qsizetype length = u16(record + 8);
        const qsizetype start = storage + u16(record + 10);
        if (!is_family_name(u16(record + 6)) || start + length > name_table.size())
            continue;
        const char* text = name_table.constData() + start;
        QString name;
        if (platform == unicode_platform || platform == windows_platform)
            name = utf16_be(text, length);
        else if (platform == macintosh_platform && encoding == roman_encoding)
            name = mac_roman_ascii(text, length);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}
