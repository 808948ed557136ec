// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The family list made from GDI's reports, and the whole names of families GDI lists cut to
// 31 characters: plain logic, checked here on any system.

#include "platform/cut_family_names.h"
#include "platform/name_table.h"
#include "platform/reported_typefaces.h"

#include <QFile>
#include <QTest>

namespace {

constexpr quint16 us_english = naming::us_english;
constexpr quint16 japanese = 0x0411;
constexpr quint16 german = 0x0407;

// A naming table made by tests/fonts/make_name_table_fonts.py; a missing one stops the test, as
// most rows would pass on no table at all. A Windows program under Wine reaches the build
// machine's files through the drive Z:, the root of the host's file system.
QByteArray fixture(const char* name) {
#ifdef Q_OS_WIN
    QFile file(QStringLiteral("Z:" NAME_TABLE_FONTS "/") + QLatin1String(name));
#else
    QFile file(QStringLiteral(NAME_TABLE_FONTS "/") + QLatin1String(name));
#endif
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no naming table %s", qPrintable(file.fileName()));
    return file.readAll();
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

void TestGdiNames::gives_the_whole_name_of_a_cut_family_data() {
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<quint16>("language");
    QTest::addColumn<QString>("whole");
    const QString japanese_long = QString::fromUtf8("タイパリウム") + long_name;
    QTest::newRow("the longer Windows family name")
        << cut_name << fixture("gdi_long.name") << us_english << long_name;
    QTest::newRow("a name of 31 characters stays")
        << cut_name << fixture("gdi_cut.name") << us_english << cut_name;
    QTest::newRow("a short name stays")
        << "Alpha" << fixture("gdi_short.name") << us_english << "Alpha";
    QTest::newRow("no name table") << cut_name << QByteArray() << us_english << cut_name;
    QTest::newRow("a damaged name table")
        << cut_name << fixture("gdi_long.name").left(20) << us_english << cut_name;
    // GDI lists the name of the user's language, or the US English one: the cut tells which.
    const QByteArray two_languages = fixture("gdi_two_languages.name");
    QTest::newRow("listed in Japanese")
        << japanese_long.left(31) << two_languages << japanese << japanese_long;
    QTest::newRow("listed in English on a Japanese system")
        << cut_name << two_languages << japanese << long_name;
    // Two languages whose names begin alike: the user's language, else US English.
    const QString german_long = cut_name + " Deutsch";
    const QByteArray alike = fixture("gdi_alike.name");
    QTest::newRow("alike: the user's language") << cut_name << alike << german << german_long;
    QTest::newRow("alike: else US English") << cut_name << alike << japanese << long_name;
    QTest::newRow("alike, neither: the first stored")
        << cut_name << fixture("gdi_alike_neither.name") << japanese << german_long;
    // GDI lists name ID 1 of the Windows platform: other names that begin alike are not it.
    QTest::newRow("not a typographic family name")
        << cut_name << fixture("gdi_typographic.name") << us_english << long_name;
    QTest::newRow("not another platform's name")
        << cut_name << fixture("gdi_other_platforms.name") << us_english << cut_name;
    QTest::newRow("not a name that only shares some letters")
        << cut_name << fixture("gdi_some_letters.name") << us_english << cut_name;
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
