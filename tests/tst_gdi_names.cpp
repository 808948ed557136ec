// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The family list made from GDI's reports, and the whole names of families GDI lists cut to
// 31 characters: plain logic, checked here on any system.

#include "fonts/font_names.h"
#include "platform/reported_typefaces.h"

#include <QTest>
#include <QtEndian>

namespace {

// Platform numbers as they stand in the records of a font's naming table.
constexpr quint16 unicode_platform = 0;
constexpr quint16 macintosh_platform = 1;
constexpr quint16 windows_platform = 3;
// Windows language identifiers, valid in records of the Windows platform; the Macintosh and
// Unicode records below use 0.
constexpr quint16 us_english = 0x0409;
constexpr quint16 japanese = 0x0411;
constexpr quint16 german = 0x0407;

// One record of the naming table made below. A name_id of 1 is the family name, 16 the typographic
// family name.
struct Name {
    quint16 platform;
    quint16 language;
    quint16 name_id;
    QString text;
};

void append_u16(QByteArray& bytes, quint16 value) {
    // Fonts store numbers with the high byte first, whatever the machine does. The length is
    // passed to append() because either byte may be zero: 1 becomes 00 01.
    char big_endian[2];
    qToBigEndian(value, big_endian);
    bytes.append(big_endian, 2);
}

// A naming table ('name', format 0) holding `names`, each UTF-16 big-endian (Mac Roman as
// Latin-1 on the Macintosh platform).
QByteArray name_table(const QList<Name>& names) {
    // Records and texts grow side by side and are joined at the end, since the place of the texts
    // depends on the number of records.
    QByteArray records;
    QByteArray storage;
    for (const Name& name : names) {
        QByteArray text;
        if (name.platform == macintosh_platform) {
            text = name.text.toLatin1();
        } else {
            // Goes through UTF-16 units and not characters, so a surrogate pair comes out as two
            // units, as the format wants it.
            for (const QChar unit : name.text)
                append_u16(text, unit.unicode());
        }
        // Six 16-bit fields make a record of 12 bytes, and their order is fixed by the format.
        append_u16(records, name.platform);
        // The encoding: Roman on the Macintosh platform, 1 for the UTF-16 texts of the others.
        append_u16(records, name.platform == macintosh_platform ? 0 : 1);
        append_u16(records, name.language);
        append_u16(records, name.name_id);
        // Counted in bytes, so "Alpha" is 10 in UTF-16 and 5 in a Macintosh record.
        append_u16(records, quint16(text.size()));
        // The offset counts from the start of the texts, so it is read before this text is
        // appended. After a first name "Alpha" in UTF-16, the second starts at 10.
        append_u16(records, quint16(storage.size()));
        storage.append(text);
    }
    QByteArray table;
    append_u16(table, 0);
    append_u16(table, quint16(names.size()));
    // Where the texts begin: 6 bytes of header and 12 for each record, which is 18 for a single
    // name.
    append_u16(table, quint16(6 + records.size()));
    return table + records + storage;
}

// Feeds the reports in one at a time and in order, as GDI would deliver them, and converts between
// Qt's strings and the wide strings the listing works on.
QStringList listed(const QStringList& reports) {
    ReportedTypefaces listing;
    for (const QString& report : reports)
        listing.add(report.toStdWString());
    QStringList families;
    for (const std::wstring& family : listing.families())
        families.append(QString::fromStdWString(family));
    return families;
}

// GDI's cut of a long name: its first 31 characters.
const QString long_name = QStringLiteral("Typarium Long Family Name Past Thirty-One Characters");
// Here "Typarium Long Family Name Past " with the space at its end, since "Past" ends at the 30th
// character. Names built as this plus " Deutsch" therefore have two spaces in a row.
const QString cut_name = long_name.left(31);

} // namespace

// Covers two separate steps: making the list from typeface reports, and restoring a name from the
// font's naming table. Both get made-up input, so no font and no Windows system is needed.
class TestGdiNames : public QObject {
    Q_OBJECT
private slots:
    void lists_each_horizontal_typeface_once_data();
    void lists_each_horizontal_typeface_once();
    void gives_the_whole_name_of_a_cut_family_data();
    void gives_the_whole_name_of_a_cut_family();
};

// Expected lists keep the place of a name's first report; later repetitions are dropped without
// moving it.
void TestGdiNames::lists_each_horizontal_typeface_once_data() {
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QStringList>("families");
    QTest::newRow("in the order reported")
        << QStringList{"Beta", "Alpha", "Gamma"} << QStringList{"Beta", "Alpha", "Gamma"};
    QTest::newRow("a typeface reported once per character set")
        << QStringList{"Alpha", "Alpha", "Beta", "Alpha"} << QStringList{"Alpha", "Beta"};
    // "@Yu Gothic" comes before its plain form, so leaving out the vertical form must not mark the
    // family as already seen.
    QTest::newRow("vertical forms left out, after their family or before it")
        << QStringList{"MS Gothic", "@MS Gothic", "@Yu Gothic", "Yu Gothic"}
        << QStringList{"MS Gothic", "Yu Gothic"};
    QTest::newRow("a vertical form reported once per character set")
        << QStringList{"@SimSun", "SimSun", "@SimSun"} << QStringList{"SimSun"};
    // Only an "@" at the very start marks a vertical form.
    QTest::newRow("an \"@\" inside a name is no vertical form")
        << QStringList{"Mail@Home", "Sans @"} << QStringList{"Mail@Home", "Sans @"};
    QTest::newRow("letter case tells typefaces apart")
        << QStringList{"Case", "case"} << QStringList{"Case", "case"};
    QTest::newRow("a nameless report left out") << QStringList{"", "Alpha"} << QStringList{"Alpha"};
}

void TestGdiNames::lists_each_horizontal_typeface_once() {
    QFETCH(QStringList, reports);
    QFETCH(QStringList, families);
    QCOMPARE(listed(reports), families);
}

// Rows give the name as listed, the font's table, the user's language and the name expected. Where
// the table offers nothing fitting, the listed name comes back unchanged.
void TestGdiNames::gives_the_whole_name_of_a_cut_family_data() {
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<quint16>("language");
    QTest::addColumn<QString>("whole");
    // Six kana in front, so its first 31 characters differ from those of the English name and the
    // two cuts cannot be confused.
    const QString japanese_long = QString::fromUtf8("タイパリウム") + long_name;
    QTest::newRow("the longer Windows family name")
        << cut_name << name_table({{windows_platform, us_english, 1, long_name}}) << us_english
        << long_name;
    // A length of 31 does not prove a cut: this name is whole, and the table confirms it.
    QTest::newRow("a name of 31 characters stays")
        << cut_name << name_table({{windows_platform, us_english, 1, cut_name}}) << us_english
        << cut_name;
    QTest::newRow("a short name stays")
        << "Alpha" << name_table({{windows_platform, us_english, 1, "Alpha"}}) << us_english
        << "Alpha";
    QTest::newRow("no name table") << cut_name << QByteArray() << us_english << cut_name;
    // The header and the one record take 18 bytes, so 2 bytes of text remain where the record
    // promises 104. Such a record must not be read past the end of the table.
    QTest::newRow("a damaged name table")
        << cut_name << name_table({{windows_platform, us_english, 1, long_name}}).left(20)
        << us_english << cut_name;
    // GDI lists the name of the user's language, or the US English one: the cut tells which.
    const QByteArray two_languages = name_table({{windows_platform, us_english, 1, long_name},
                                                 {windows_platform, japanese, 1, japanese_long}});
    QTest::newRow("listed in Japanese")
        << japanese_long.left(31) << two_languages << japanese << japanese_long;
    // The user's language does not win by itself: the Japanese name does not begin with the listed
    // one, so the English one is taken.
    QTest::newRow("listed in English on a Japanese system")
        << cut_name << two_languages << japanese << long_name;
    // Two languages whose names begin alike: the user's language, else US English.
    const QString german_long = cut_name + " Deutsch";
    // German is stored first, so the row that expects English cannot pass by simply taking the
    // first record that fits.
    const QByteArray alike = name_table(
        {{windows_platform, german, 1, german_long}, {windows_platform, us_english, 1, long_name}});
    QTest::newRow("alike: the user's language") << cut_name << alike << german << german_long;
    QTest::newRow("alike: else US English") << cut_name << alike << japanese << long_name;
    // The user's language is Japanese and the table holds German and French, so neither preference
    // applies and the order of storage decides.
    QTest::newRow("alike, neither: the first stored")
        << cut_name
        << name_table({{windows_platform, german, 1, german_long},
                       {windows_platform, 0x040C, 1, cut_name + " Français"}})
        << japanese << german_long;
    // GDI lists name ID 1 of the Windows platform: other names that begin alike are not it.
    QTest::newRow("not a typographic family name")
        << cut_name
        << name_table({{windows_platform, us_english, 16, long_name + " Typographic"},
                       {windows_platform, us_english, 1, long_name}})
        << us_english << long_name;
    // Both names begin with the cut one, but neither belongs to the Windows platform, so the cut
    // name stays.
    QTest::newRow("not another platform's name")
        << cut_name
        << name_table({{unicode_platform, 0, 1, long_name + " Unicode"},
                       {macintosh_platform, 0, 1, long_name + " Mac"}})
        << us_english << cut_name;
    // The first 21 characters agree and then the names part. A candidate has to begin with the
    // whole listed name.
    QTest::newRow("not a name that only shares some letters")
        << cut_name << name_table({{windows_platform, us_english, 1, "Typarium Long Family Other"}})
        << us_english << cut_name;
}

void TestGdiNames::gives_the_whole_name_of_a_cut_family() {
    // This local name hides the helper function listed() within the test.
    QFETCH(QString, listed);
    QFETCH(QByteArray, table);
    QFETCH(quint16, language);
    QFETCH(QString, whole);
    QCOMPARE(whole_family_name(listed, table, language), whole);
}

// Needs no display: neither the list nor the naming table involves a window or a loaded font.
QTEST_GUILESS_MAIN(TestGdiNames)
#include "tst_gdi_names.moc"
