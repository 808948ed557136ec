// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/cff_glyph_names.h"

#include <optional>

// The layout is that of a CFF table as Adobe documents it in its Technical Note #5176.

namespace {

// The standard strings, string ids 0 to 390.
const char* const standard_strings[] = {
    ".notdef",
    "space",
    "exclam",
    "quotedbl",
    "numbersign",
    "dollar",
    "percent",
    "ampersand",
    "quoteright",
    "parenleft",
    "parenright",
    "asterisk",
    "plus",
    "comma",
    "hyphen",
    "period",
    "slash",
    "zero",
    "one",
    "two",
    "three",
    "four",
    "five",
    "six",
    "seven",
    "eight",
    "nine",
    "colon",
    "semicolon",
    "less",
    "equal",
    "greater",
    "question",
    "at",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "bracketleft",
    "backslash",
    "bracketright",
    "asciicircum",
    "underscore",
    "quoteleft",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "j",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "u",
    "v",
    "w",
    "x",
    "y",
    "z",
    "braceleft",
    "bar",
    "braceright",
    "asciitilde",
    "exclamdown",
    "cent",
    "sterling",
    "fraction",
    "yen",
    "florin",
    "section",
    "currency",
    "quotesingle",
    "quotedblleft",
    "guillemotleft",
    "guilsinglleft",
    "guilsinglright",
    "fi",
    "fl",
    "endash",
    "dagger",
    "daggerdbl",
    "periodcentered",
    "paragraph",
    "bullet",
    "quotesinglbase",
    "quotedblbase",
    "quotedblright",
    "guillemotright",
    "ellipsis",
    "perthousand",
    "questiondown",
    "grave",
    "acute",
    "circumflex",
    "tilde",
    "macron",
    "breve",
    "dotaccent",
    "dieresis",
    "ring",
    "cedilla",
    "hungarumlaut",
    "ogonek",
    "caron",
    "emdash",
    "AE",
    "ordfeminine",
    "Lslash",
    "Oslash",
    "OE",
    "ordmasculine",
    "ae",
    "dotlessi",
    "lslash",
    "oslash",
    "oe",
    "germandbls",
    "onesuperior",
    "logicalnot",
    "mu",
    "trademark",
    "Eth",
    "onehalf",
    "plusminus",
    "Thorn",
    "onequarter",
    "divide",
    "brokenbar",
    "degree",
    "thorn",
    "threequarters",
    "twosuperior",
    "registered",
    "minus",
    "eth",
    "multiply",
    "threesuperior",
    "copyright",
    "Aacute",
    "Acircumflex",
    "Adieresis",
    "Agrave",
    "Aring",
    "Atilde",
    "Ccedilla",
    "Eacute",
    "Ecircumflex",
    "Edieresis",
    "Egrave",
    "Iacute",
    "Icircumflex",
    "Idieresis",
    "Igrave",
    "Ntilde",
    "Oacute",
    "Ocircumflex",
    "Odieresis",
    "Ograve",
    "Otilde",
    "Scaron",
    "Uacute",
    "Ucircumflex",
    "Udieresis",
    "Ugrave",
    "Yacute",
    "Ydieresis",
    "Zcaron",
    "aacute",
    "acircumflex",
    "adieresis",
    "agrave",
    "aring",
    "atilde",
    "ccedilla",
    "eacute",
    "ecircumflex",
    "edieresis",
    "egrave",
    "iacute",
    "icircumflex",
    "idieresis",
    "igrave",
    "ntilde",
    "oacute",
    "ocircumflex",
    "odieresis",
    "ograve",
    "otilde",
    "scaron",
    "uacute",
    "ucircumflex",
    "udieresis",
    "ugrave",
    "yacute",
    "ydieresis",
    "zcaron",
    "exclamsmall",
    "Hungarumlautsmall",
    "dollaroldstyle",
    "dollarsuperior",
    "ampersandsmall",
    "Acutesmall",
    "parenleftsuperior",
    "parenrightsuperior",
    "twodotenleader",
    "onedotenleader",
    "zerooldstyle",
    "oneoldstyle",
    "twooldstyle",
    "threeoldstyle",
    "fouroldstyle",
    "fiveoldstyle",
    "sixoldstyle",
    "sevenoldstyle",
    "eightoldstyle",
    "nineoldstyle",
    "commasuperior",
    "threequartersemdash",
    "periodsuperior",
    "questionsmall",
    "asuperior",
    "bsuperior",
    "centsuperior",
    "dsuperior",
    "esuperior",
    "isuperior",
    "lsuperior",
    "msuperior",
    "nsuperior",
    "osuperior",
    "rsuperior",
    "ssuperior",
    "tsuperior",
    "ff",
    "ffi",
    "ffl",
    "parenleftinferior",
    "parenrightinferior",
    "Circumflexsmall",
    "hyphensuperior",
    "Gravesmall",
    "Asmall",
    "Bsmall",
    "Csmall",
    "Dsmall",
    "Esmall",
    "Fsmall",
    "Gsmall",
    "Hsmall",
    "Ismall",
    "Jsmall",
    "Ksmall",
    "Lsmall",
    "Msmall",
    "Nsmall",
    "Osmall",
    "Psmall",
    "Qsmall",
    "Rsmall",
    "Ssmall",
    "Tsmall",
    "Usmall",
    "Vsmall",
    "Wsmall",
    "Xsmall",
    "Ysmall",
    "Zsmall",
    "colonmonetary",
    "onefitted",
    "rupiah",
    "Tildesmall",
    "exclamdownsmall",
    "centoldstyle",
    "Lslashsmall",
    "Scaronsmall",
    "Zcaronsmall",
    "Dieresissmall",
    "Brevesmall",
    "Caronsmall",
    "Dotaccentsmall",
    "Macronsmall",
    "figuredash",
    "hypheninferior",
    "Ogoneksmall",
    "Ringsmall",
    "Cedillasmall",
    "questiondownsmall",
    "oneeighth",
    "threeeighths",
    "fiveeighths",
    "seveneighths",
    "onethird",
    "twothirds",
    "zerosuperior",
    "foursuperior",
    "fivesuperior",
    "sixsuperior",
    "sevensuperior",
    "eightsuperior",
    "ninesuperior",
    "zeroinferior",
    "oneinferior",
    "twoinferior",
    "threeinferior",
    "fourinferior",
    "fiveinferior",
    "sixinferior",
    "seveninferior",
    "eightinferior",
    "nineinferior",
    "centinferior",
    "dollarinferior",
    "periodinferior",
    "commainferior",
    "Agravesmall",
    "Aacutesmall",
    "Acircumflexsmall",
    "Atildesmall",
    "Adieresissmall",
    "Aringsmall",
    "AEsmall",
    "Ccedillasmall",
    "Egravesmall",
    "Eacutesmall",
    "Ecircumflexsmall",
    "Edieresissmall",
    "Igravesmall",
    "Iacutesmall",
    "Icircumflexsmall",
    "Idieresissmall",
    "Ethsmall",
    "Ntildesmall",
    "Ogravesmall",
    "Oacutesmall",
    "Ocircumflexsmall",
    "Otildesmall",
    "Odieresissmall",
    "OEsmall",
    "Oslashsmall",
    "Ugravesmall",
    "Uacutesmall",
    "Ucircumflexsmall",
    "Udieresissmall",
    "Yacutesmall",
    "Thornsmall",
    "Ydieresissmall",
    "001.000",
    "001.001",
    "001.002",
    "001.003",
    "Black",
    "Bold",
    "Book",
    "Light",
    "Medium",
    "Regular",
    "Roman",
    "Semibold",
};
// Also the first string id that refers to the font's own String INDEX; `name_of` below subtracts
// it.
constexpr int standard_count = int(std::size(standard_strings));
// An entry added or lost would shift the id of every string after it. This catches a changed
// count, but not two entries swapped.
static_assert(standard_count == 391);

// Bounds-checked big-endian access to the table's bytes. It keeps only a reference, so the byte
// array has to outlive it.
class Reader {
public:
    explicit Reader(const QByteArray& data)
        : data_(data) {}

    // The unsigned big-endian number of `size` bytes (1 to 4) at `at`, if the data holds it.
    std::optional<quint32> number(qsizetype at, int size) const {
        // The size is subtracted from the data's size instead of added to `at`, so a huge `at`
        // cannot overflow the comparison.
        if (at < 0 || size < 1 || size > 4 || at > data_.size() - size)
            return std::nullopt;
        quint32 value = 0;
        // The most significant byte comes first: 01 02 gives 1 * 256 + 2 = 258. The cast to quint8
        // keeps a byte above 127 from being sign-extended where char is signed.
        for (int i = 0; i < size; ++i)
            value = value << 8 | quint8(data_[at + i]);
        return value;
    }

    const QByteArray& data() const { return data_; }

private:
    const QByteArray& data_;
};

// An INDEX: `count` objects, each a run of bytes of the table.
struct Index {
    quint32 count = 0;
    QList<qsizetype>
        starts;        // count + 1 offsets into the table: object i is [starts[i], starts[i+1])
    qsizetype end = 0; // the first byte after the INDEX

    // `i` has to be below `count`, which is not checked here. `read_index` makes sure that the
    // starts never decrease and stay within the table, so the length is never negative; two equal
    // starts give an empty object.
    QByteArray object(const QByteArray& data, quint32 i) const {
        return data.mid(starts[qsizetype(i)], starts[qsizetype(i) + 1] - starts[qsizetype(i)]);
    }
};

// Reads the INDEX at `at`: a 2-byte count, a byte giving the offset size, count + 1 offsets of
// that size, then the objects' bytes. Nothing is returned when any of it is cut short or its
// offsets are out of order, so callers can use the result without further checks.
std::optional<Index> read_index(const Reader& reader, qsizetype at) {
    const auto count = reader.number(at, 2);
    if (!count)
        return std::nullopt;
    Index index;
    index.count = *count;
    // An empty INDEX is its 2-byte count alone, with no offset size or offsets, so whatever
    // follows begins right after the count. The single start keeps the rule of count + 1 entries.
    if (index.count == 0) {
        index.starts = {at + 2};
        index.end = at + 2;
        return index;
    }
    const auto offset_size = reader.number(at + 2, 1);
    if (!offset_size || *offset_size < 1 || *offset_size > 4)
        return std::nullopt;
    // For two objects with 1-byte offsets in an INDEX at 4, the offsets fill bytes 7 to 9 and
    // `base` is 9, so the first offset, 1, means byte 10.
    const qsizetype offsets = at + 3;
    // Offsets count from the byte before the data, which follows the offsets.
    const qsizetype base = offsets + (qsizetype(index.count) + 1) * *offset_size - 1;
    // Refuses a count whose offsets alone would run past the data, before memory is reserved for
    // them.
    if (base >= reader.data().size())
        return std::nullopt;
    index.starts.reserve(qsizetype(index.count) + 1);
    for (quint32 i = 0; i <= index.count; ++i) {
        const auto offset = reader.number(offsets + qsizetype(i) * *offset_size, int(*offset_size));
        // Stored offsets start at 1, so 0 is damage. A position equal to the data's size is
        // accepted, because the last offset marks an end and not a byte to read.
        if (!offset || *offset < 1 || base + *offset > reader.data().size() ||
            (!index.starts.isEmpty() && base + *offset < index.starts.last()))
            return std::nullopt;
        index.starts.append(base + *offset);
    }
    // The extra last offset closes the last object and so the INDEX too. `cff_glyph_names` relies
    // on it to find the next INDEX, as no other field says where that one lies.
    index.end = index.starts.last();
    return index;
}

// What the Top DICT says that matters here.
struct TopDict {
    // The 0 also stands for a Top DICT without a charset operator, for which the format's default
    // is the predefined charset 0.
    qint64 charset = 0;       // the charset's offset, or 0-2 for a predefined one
    // The -1 marks an offset that was never given; the caller refuses it along with 0.
    qint64 char_strings = -1; // the CharStrings INDEX's offset
    bool cid_keyed = false;   // ROS (12 30): the charset holds CIDs, not string ids
};

// Reads a DICT's operators and their last integer operand; a real operand reads as 0.
std::optional<TopDict> read_top_dict(const QByteArray& dict) {
    // A DICT puts operands before their operator, so the latest number is held in `operand` until
    // an operator claims it. Operators that don't matter here are stepped over.
    TopDict top;
    qint64 operand = 0;
    const qsizetype size = dict.size();
    auto byte = [&dict](qsizetype at) { return quint8(dict[at]); };
    // Each branch moves `at` past the item it read, since items differ in length; a branch that
    // did not would loop forever.
    for (qsizetype at = 0; at < size;) {
        const quint8 b0 = byte(at);
        if (b0 >= 32 && b0 <= 246) {
            // One-byte integers cover -107 to 107: byte 139 is 0 and byte 239 is 100.
            operand = b0 - 139;
            at += 1;
        } else if (b0 >= 247 && b0 <= 254) {
            if (at + 1 >= size)
                return std::nullopt;
            // Two-byte integers: first bytes 247 to 250 give 108 to 1131, and 251 to 254 the same
            // range negated. Bytes 248 and 10 give 1 * 256 + 10 + 108 = 374; bytes 251 and 0 give
            // -108.
            const qint64 magnitude = (b0 - (b0 <= 250 ? 247 : 251)) * 256 + byte(at + 1) + 108;
            operand = b0 <= 250 ? magnitude : -magnitude;
            at += 2;
        } else if (b0 == 28) {
            if (at + 2 >= size)
                return std::nullopt;
            // The two bytes are joined unsigned and then read as signed, so FF FE is -2.
            operand = qint16(quint16(byte(at + 1) << 8 | byte(at + 2)));
            at += 3;
        } else if (b0 == 29) {
            if (at + 4 >= size)
                return std::nullopt;
            // Each byte is widened before its shift, as shifting a promoted int left by 24 could
            // reach its sign bit.
            operand = qint32(quint32(byte(at + 1)) << 24 | quint32(byte(at + 2)) << 16 |
                             quint32(byte(at + 3)) << 8 | byte(at + 4));
            at += 5;
        } else if (b0 == 30) {
            // A real number: nibbles up to one of 0xf.
            operand = 0;
            // The closing nibble may be either half of a byte. The loop stops on that byte and the
            // increment after it steps past. A real that runs to the end of the DICT just ends the
            // outer loop.
            for (++at; at < size; ++at) {
                if ((byte(at) & 0x0f) == 0x0f || (byte(at) >> 4) == 0x0f)
                    break;
            }
            ++at;
        } else if (b0 == 12) {
            // Byte 12 starts a two-byte operator, so its second byte has to be consumed here;
            // otherwise it would be read as an item of its own.
            if (at + 1 >= size)
                return std::nullopt;
            if (byte(at + 1) == 30)
                top.cid_keyed = true;
            at += 2;
        } else if (b0 <= 21) {
            // The one-byte operators: 15 sets the charset and 17 the CharStrings offset. Byte 12
            // never gets here, having been handled above.
            if (b0 == 15)
                top.charset = operand;
            else if (b0 == 17)
                top.char_strings = operand;
            at += 1;
        } else {
            // 22-27, 31 and 255 are reserved.
            return std::nullopt;
        }
    }
    return top;
}

} // namespace

// Walks the table from its header through three INDEXes that follow one another, takes the two
// offsets from the first Top DICT, then gives each glyph a string id from the charset and turns
// that into a name.
QStringList cff_glyph_names(const QByteArray& cff) {
    const Reader reader(cff);
    const auto major = reader.number(0, 1);
    const auto header_size = reader.number(2, 1);
    if (!major || *major != 1 || !header_size || *header_size < 4)
        return {};
    // The header states its own size, so a longer one is skipped correctly. The names in this
    // INDEX are not used, only its count and its end.
    const auto names = read_index(reader, *header_size);
    if (!names || names->count == 0)
        return {};
    const auto top_dicts = read_index(reader, names->end);
    if (!top_dicts || top_dicts->count == 0)
        return {};
    // This INDEX may be empty: a font whose glyph names are all standard strings needs none of its
    // own.
    const auto strings = read_index(reader, top_dicts->end);
    if (!strings)
        return {};
    const auto top = read_top_dict(top_dicts->object(cff, 0));
    // Both offsets are checked as 64-bit numbers against the table's size before they are used as
    // positions. A CID-keyed font stops here, because its charset values would be mistaken for
    // string ids.
    if (!top || top->cid_keyed || top->char_strings <= 0 || top->charset < 0 ||
        top->char_strings >= cff.size() || top->charset >= cff.size())
        return {};
    // There is one CharString per glyph, so the count at the start of that INDEX is the number of
    // glyphs. The outlines themselves are not read.
    const auto char_strings = reader.number(top->char_strings, 2);
    if (!char_strings || *char_strings == 0)
        return {};
    const qsizetype glyphs = *char_strings;

    // Turns a string id into a name: 34 is the standard string "A", 391 is object 0 of the String
    // INDEX and 400 is object 9. An id beyond both gives an empty name.
    auto name_of = [&](quint32 sid) -> QString {
        if (sid < quint32(standard_count))
            return QLatin1String(standard_strings[sid]);
        if (sid - standard_count < strings->count)
            return QString::fromLatin1(strings->object(cff, sid - standard_count));
        return {};
    };

    // All names start out empty, so a glyph that no branch below reaches keeps an empty name.
    // Glyph 0 is set here because a charset leaves it out, which is why the loops start at glyph
    // 1.
    QStringList glyph_names(glyphs);
    glyph_names[0] = QStringLiteral(".notdef");
    if (top->charset == 0) {
        // ISOAdobe: glyph i is named by string id i.
        for (qsizetype glyph = 1; glyph < glyphs && glyph < 229; ++glyph)
            glyph_names[glyph] = name_of(quint32(glyph));
        return glyph_names;
    }
    // Only 1 and 2 are left to catch here, the predefined Expert charsets; a greater value is a
    // real offset.
    if (top->charset <= 2)
        return {};
    const qsizetype charset = qsizetype(top->charset);
    const auto format = reader.number(charset, 1);
    if (!format)
        return {};
    qsizetype glyph = 1;
    if (*format == 0) {
        // Format 0 holds one 2-byte string id per glyph, from glyph 1 on, so glyph 5 has its id at
        // charset + 9. If the data ends early, the names found so far are kept.
        for (qsizetype at = charset + 1; glyph < glyphs; ++glyph, at += 2) {
            const auto sid = reader.number(at, 2);
            if (!sid)
                break;
            glyph_names[glyph] = name_of(*sid);
        }
    } else if (*format == 1 || *format == 2) {
        // Ranges: a first string id, then how many more follow it in a row.
        const int left_size = *format == 1 ? 1 : 2;
        // A range takes 3 bytes in format 1 and 4 in format 2, which differ only in the width of
        // the count. Each range names at least one glyph, so the loop ends.
        for (qsizetype at = charset + 1; glyph < glyphs; at += 2 + left_size) {
            const auto first = reader.number(at, 2);
            const auto left = reader.number(at + 2, left_size);
            if (!first || !left)
                break;
            // The count leaves out the first id, hence `<=`: first 34 with 25 left names 26
            // glyphs, "A" to "Z". The check on `glyph` cuts off a range that goes beyond the last
            // glyph.
            for (quint32 i = 0; i <= *left && glyph < glyphs; ++i, ++glyph)
                glyph_names[glyph] = name_of(*first + i);
        }
    } else {
        return {};
    }
    return glyph_names;
}
