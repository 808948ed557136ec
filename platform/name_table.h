// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The naming table ('name') of a TrueType/OpenType font: the numbers its records are keyed by,
// reading its records, and the text of a record. The family names read and renamed in fonts/
// and the whole names of the families GDI lists cut all go through it.
namespace naming {
inline constexpr quint16 unicode_platform = 0;
inline constexpr quint16 macintosh_platform = 1;
inline constexpr quint16 windows_platform = 3;
inline constexpr quint16 roman_encoding = 0;          // of the Macintosh platform
inline constexpr quint16 unicode_bmp_encoding = 1;    // of the Windows platform
inline constexpr quint16 us_english = 0x0409;         // a Windows language
inline constexpr quint16 first_language_tag = 0x8000; // languages from here name tags (format 1)
inline constexpr quint16 family_name_id = 1;          // the family name GDI lists
inline constexpr quint16 typographic_family_name_id = 16;
inline constexpr quint16 wws_family_name_id = 21;
} // namespace naming

// Whether a record of name ID `name_id` names the family: the family, typographic family or
// WWS family name.
constexpr bool is_family_name(quint16 name_id) {
    return name_id == naming::family_name_id || name_id == naming::typographic_family_name_id ||
           name_id == naming::wws_family_name_id;
}

struct NameRecord {
    quint16 platform = 0;
    quint16 encoding = 0;
    quint16 language = 0;
    quint16 name_id = 0;
    QByteArray text; // as stored
};

struct NameRecords {
    QList<NameRecord> records; // each record whose text lies inside the table, as stored
    bool damaged = false;      // the header, a record or a record's text reached past the end
};

// The records of the naming table `table`. A record whose text reaches past the table's end is
// left out and the next one read; reading stops at a record cut off by the end.
NameRecords read_name_records(const QByteArray& table);

// The text of `record`: UTF-16 big-endian on the Unicode and Windows platforms, Mac Roman on
// the Macintosh platform as far as it agrees with ASCII. Empty for any other encoding and for
// Mac Roman beyond ASCII, which is left out rather than misread.
QString decoded_name(const NameRecord& record);

// `text` as a record of the Unicode or Windows platform stores it.
QByteArray utf16_be(const QString& text);
