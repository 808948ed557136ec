// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "fonts/renamed_font.h"

#include "platform/name_table.h"

#include <QtEndian>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Big-endian reads that fail on data too short rather than reading past it.
struct Reader {
    // Held by reference, so the byte array has to outlive the reader.
    const QByteArray& data;

    std::optional<quint32> u32(qsizetype at) const {
        if (at < 0 || at + 4 > data.size())
            return std::nullopt;
        return qFromBigEndian<quint32>(data.constData() + at);
    }
    std::optional<quint16> u16(qsizetype at) const {
        if (at < 0 || at + 2 > data.size())
            return std::nullopt;
        return qFromBigEndian<quint16>(data.constData() + at);
    }
};

void append_u16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void append_u32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// `content` is kept without padding, because the directory records a table's true length; padding
// is added only when the file is written.
struct Table {
    quint32 tag;
    QByteArray content;
};

// The naming table `name` with its family names replaced by `family`, or nothing when it
// cannot be read.
std::optional<QByteArray> renamed_naming_table(const QByteArray& name, const QString& family) {
    NameRecords read = read_name_records(name);
    if (read.damaged)
        return std::nullopt;
    QList<NameRecord> records;
    for (NameRecord& record : read.records) {
        // Language-tag records (format 1) are dropped with the tags themselves.
        if (!is_family_name(record.name_id) && record.language < naming::first_language_tag)
            records.append(std::move(record));
    }
    // The new family gets a single record, for Windows in US English. It is appended at the end,
    // and the sort below moves it to its place.
    records.append({naming::windows_platform, naming::unicode_bmp_encoding, naming::us_english,
                    naming::family_name_id, utf16_be(family)});
    // The naming table format wants its records ordered by platform, encoding, language and name
    // ID.
    std::sort(records.begin(), records.end(), [](const NameRecord& a, const NameRecord& b) {
        return std::tie(a.platform, a.encoding, a.language, a.name_id) <
               std::tie(b.platform, b.encoding, b.language, b.name_id);
    });

    QByteArray out;
    append_u16(out, 0); // format 0
    append_u16(out, quint16(records.size()));
    // Where the strings start: after the 6-byte header and 12 bytes per record, so at 42 for three
    // records.
    append_u16(out, quint16(6 + records.size() * 12));
    QByteArray strings;
    for (const NameRecord& record : records) {
        // Lengths and string offsets are 16-bit fields, so a longer string area is refused rather
        // than written with wrapped values.
        if (strings.size() + record.text.size() > 0xFFFF)
            return std::nullopt;
        append_u16(out, record.platform);
        append_u16(out, record.encoding);
        append_u16(out, record.language);
        append_u16(out, record.name_id);
        append_u16(out, quint16(record.text.size()));
        // The offset is taken before the text is appended: texts of 10 and 6 bytes get offsets 0
        // and 10.
        append_u16(out, quint16(strings.size()));
        strings.append(record.text);
    }
    return out + strings;
}

// Adds the table up as big-endian 32-bit words, wrapping modulo 2^32. A 5-byte table is padded
// with three zeros to make two words; the outer `% 4` adds nothing to an aligned one.
quint32 checksum(const QByteArray& table) {
    QByteArray padded = table;
    padded.append((4 - padded.size() % 4) % 4, '\0');
    quint32 sum = 0;
    for (qsizetype at = 0; at < padded.size(); at += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + at);
    return sum;
}

} // namespace

QByteArray renamed_font(const QByteArray& font, int face_index, const QString& family) {
    const Reader in{font};
    constexpr quint32 collection_tag = 0x74746366; // 'ttcf'
    constexpr quint32 name_tag = 0x6E616D65;       // 'name'
    if (face_index < 0)
        return {};
    // The named instance of a variable face, in the upper bits, shares the face's tables.
    const quint32 face = quint32(face_index) & 0xFFFF;
    // A single font has its directory at 0. A collection holds its face count at byte 8 and one
    // 32-bit directory offset per face from byte 12, so face 2's is at byte 20.
    qsizetype directory = 0;
    if (in.u32(0) == collection_tag) {
        const auto faces = in.u32(8);
        if (!faces || face >= *faces)
            return {};
        const auto offset = in.u32(12 + qsizetype(face) * 4);
        if (!offset)
            return {};
        directory = *offset;
    }
    const auto version = in.u32(directory);
    const auto table_count = in.u16(directory + 4);
    if (!version || !table_count)
        return {};

    std::vector<Table> tables;
    bool named = false;
    for (int i = 0; i < *table_count; ++i) {
        // An entry is 16 bytes: tag, checksum, offset, length. The old checksum is not read, since
        // each is computed anew below.
        const qsizetype entry = directory + 12 + qsizetype(i) * 16;
        const auto tag = in.u32(entry);
        const auto offset = in.u32(entry + 8);
        const auto length = in.u32(entry + 12);
        // Table offsets count from the start of the whole data, in a collection too, so
        // `directory` is not added. The sum is taken in qsizetype, which keeps two large 32-bit
        // values from wrapping where that type has 64 bits.
        if (!tag || !offset || !length || qsizetype(*offset) + *length > font.size())
            return {};
        QByteArray content = font.mid(*offset, *length);
        if (*tag == name_tag) {
            const auto renamed = renamed_naming_table(content, family);
            if (!renamed)
                return {};
            content = *renamed;
            named = true;
        }
        tables.push_back({*tag, content});
    }
    if (!named)
        return {};

    // The table directory, then each table on a four-byte boundary.
    int entry_selector = 0;
    // Finds the largest power of two not above the table count. For 12 tables the selector is 3,
    // the search range 8 * 16 = 128 and the remainder 192 - 128 = 64.
    while ((2 << entry_selector) <= int(tables.size()))
        ++entry_selector;
    const quint16 search_range = quint16((1 << entry_selector) * 16);
    QByteArray out;
    append_u32(out, *version);
    append_u16(out, quint16(tables.size()));
    append_u16(out, search_range);
    append_u16(out, quint16(entry_selector));
    append_u16(out, quint16(tables.size() * 16 - search_range));
    quint32 offset = 12 + quint32(tables.size()) * 16;
    for (const Table& table : tables) {
        append_u32(out, table.tag);
        append_u32(out, checksum(table.content));
        append_u32(out, offset);
        append_u32(out, quint32(table.content.size()));
        // The next table starts after the padding, though the length above leaves it out: a 5-byte
        // table moves the offset by 8.
        offset += quint32(table.content.size() + (4 - table.content.size() % 4) % 4);
    }
    // Order and padding have to match the loop above, or the offsets written there point to the
    // wrong bytes.
    for (const Table& table : tables) {
        out.append(table.content);
        out.append((4 - table.content.size() % 4) % 4, '\0');
    }
    return out;
}
