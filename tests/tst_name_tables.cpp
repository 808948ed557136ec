// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The naming-table reader and writer on fonts and tables made for them
// (tests/fonts/make_name_table_fonts.py). A renamed font is read back by Qt's own font
// engine (FreeType), not only by the reader under test.

#include "fonts/font_names.h"
#include "fonts/renamed_font.h"

#include <QFile>
#include <QRawFont>
#include <QStringEncoder>
#include <QTest>

namespace {

// A file that can't be opened gives an empty array, which the reading and renaming tests turn down
// before they look at any result. NAME_TABLE_FONTS has to be a string literal, as it is joined to
// "/" at compile time.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(NAME_TABLE_FONTS "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// fontconfig's index of a face: the named instance of a variable font in the upper 16 bits,
// the face in a collection in the lower.
constexpr int fontconfig_index(int face, int named_instance) {
    // The shift binds tighter than the "or": face 1 with instance 1 gives 0x10001, face 0 with
    // instance 3 gives 0x30000. Instance 0 would leave the plain face number.
    return named_instance << 16 | face;
}

// The encoder writes no byte order mark unless asked to, so the bytes can be searched for in a
// table as they are.
QByteArray utf16_be(const QString& text) {
    return QStringEncoder(QStringConverter::Utf16BE).encode(text);
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data has added.
// The columns are fetched by name and type, so both slots of a pair must change together.
class TestNameTables : public QObject {
    Q_OBJECT
private slots:
    void reads_the_family_names_of_a_table_data();
    void reads_the_family_names_of_a_table();
    void renames_the_face_asked_for_data();
    void renames_the_face_asked_for();
    void refuses_what_it_cannot_rename_data();
    void refuses_what_it_cannot_rename();
};

void TestNameTables::reads_the_family_names_of_a_table_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("names 1, 16 and 21 of every platform, each once")
        << fixture("platforms.name")
        << QStringList{"Typarium Unicode",
                       "Typarium Mac",
                       "Typarium Mac Typographic",
                       "Typarium Windows",
                       "Typarium Windows Typographic",
                       "Typarium Windows WWS"};
    QTest::newRow("Mac Roman beyond ASCII is left out, not misread")
        << fixture("mac_beyond_ascii.name") << QStringList{"Typarium Café"};
    // Each of the two characters takes two UTF-16 units, U+1F600 for one being D83D DE00.
    QTest::newRow("UTF-16 with surrogate pairs")
        << fixture("surrogates.name") << QStringList{"Typarium \U0001D4AE\U0001F600"};
    QTest::newRow("strings at odd offsets")
        << fixture("odd_offsets.name") << QStringList{"Typarium Odd"};
    QTest::newRow("format 1, names under language tags")
        << fixture("language_tags.name") << QStringList{"Typarium Tagged", "Typarium Etikett"};
    QTest::newRow("a record past the table's end is skipped, the next one read")
        << fixture("past_the_end.name") << QStringList{"Typarium Found"};
    QTest::newRow("cut off inside its records") << fixture("cut_in_records.name") << QStringList{};
    // The header is three 16-bit fields, six bytes, so five bytes end one short of it.
    QTest::newRow("shorter than a header") << QByteArray(5, '\0') << QStringList{};
}

void TestNameTables::reads_the_family_names_of_a_table() {
    QFETCH(QByteArray, table);
    QFETCH(QStringList, expected);
    // Without this, a fixture that could not be read might pass in the rows that expect no names.
    QVERIFY(!table.isEmpty());
    QCOMPARE(family_names_in(table), expected);
}

void TestNameTables::renames_the_face_asked_for_data() {
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("advance"); // of "a", in thousandths of the em: tells the faces apart
    QTest::newRow("a single font with a typographic family")
        << fixture("single.ttf") << 0 << "Renamed Single"
        << "Regular" << 500;
    QTest::newRow("a collection's first face") << fixture("collection.ttc") << 0 << "Renamed First"
                                               << "Regular" << 500;
    QTest::newRow("a collection's second face")
        << fixture("collection.ttc") << 1 << "Renamed Second"
        << "Bold" << 700;
    QTest::newRow("a variable font's named instance")
        << fixture("variable.ttf") << fontconfig_index(0, 3) << "Renamed Black"
        << "Regular" << 600;
    QTest::newRow("a named instance of a collection's second face")
        << fixture("variable.ttc") << fontconfig_index(1, 1) << "Renamed Thin"
        << "Regular" << 600;
    QTest::newRow("a naming table at an odd offset, its strings at odd offsets")
        << fixture("odd_offsets.ttf") << 0 << "Renamed Odd"
        << "Regular" << 550;
    QTest::newRow("a naming table with language tags")
        << fixture("language_tags.ttf") << 0 << "Renamed Tagged"
        << "Regular" << 650;
    // The same font as in the first row, so what is tested here is the writing of the new name.
    QTest::newRow("a family beyond the Basic Multilingual Plane")
        << fixture("single.ttf") << 0 << "Typarium \U0001D4AE\U0001F600"
        << "Regular" << 500;
}

void TestNameTables::renames_the_face_asked_for() {
    QFETCH(QByteArray, font);
    QFETCH(int, index);
    QFETCH(QString, family);
    QFETCH(QString, style);
    QFETCH(int, advance);
    QVERIFY(!font.isEmpty());
    const QByteArray renamed = renamed_font(font, index, family);
    QVERIFY(!renamed.isEmpty());

    // At 1000 pixels to the em, one pixel is a thousandth of the em, and the advances compare
    // directly with the column.
    const QRawFont loaded(renamed, 1000);
    QVERIFY(loaded.isValid());
    const QByteArray names = loaded.fontTable("name");
    // The family's one record holds it in UTF-16, as Qt encodes it, surrogate pairs and all.
    QVERIFY(names.contains(utf16_be(family)));
    // The list must hold the new name alone: an old family name left in any record the reader
    // understands would show up here.
    QCOMPARE(family_names_in(names), QStringList{family});
    QCOMPARE(loaded.styleName(), style);
    const QList<quint32> glyphs = loaded.glyphIndexesForString(QStringLiteral("a"));
    QCOMPARE(glyphs.size(), 1);
    // Glyph 0 stands for a character the font lacks, so the face's character map has to have
    // survived the renaming.
    QVERIFY(glyphs.first() != 0);
    QCOMPARE(qRound(loaded.advancesForGlyphIndexes(glyphs).first().x()), advance);
}

void TestNameTables::refuses_what_it_cannot_rename_data() {
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<int>("index");
    const QByteArray collection = fixture("collection.ttc");
    QTest::newRow("no font") << QByteArray("no font, only words") << 0;
    QTest::newRow("nothing") << QByteArray() << 0;
    QTest::newRow("a font cut off inside its tables") << fixture("single.ttf").left(300) << 0;
    QTest::newRow("a font without a naming table") << fixture("no_names.ttf") << 0;
    // The reader skips such a record and goes on; renaming refuses the whole font instead.
    QTest::newRow("a naming table with a record past its end") << fixture("broken_names.ttf") << 0;
    // Faces count from 0 and this collection's faces 0 and 1 are renamed above, so 2 is the first
    // past the end.
    QTest::newRow("a collection's face past its last") << collection << 2;
    // The index is 0x10002: the face has to be checked in the lower 16 bits, apart from the
    // instance above them.
    QTest::newRow("a named instance of a face past the last")
        << collection << fontconfig_index(2, 1);
    QTest::newRow("a negative face") << collection << -1;
    // A collection's header takes 12 bytes before the 4-byte offsets of its faces, so 14 bytes end
    // inside the offset of face 0, and that of face 1 is gone altogether.
    QTest::newRow("a collection cut off inside its list of faces") << collection.left(14) << 1;
}

void TestNameTables::refuses_what_it_cannot_rename() {
    QFETCH(QByteArray, font);
    QFETCH(int, index);
    // An empty array is how a refusal is reported. The family is an ordinary one, which leaves the
    // font or the index as the reason.
    QVERIFY(renamed_font(font, index, QStringLiteral("Renamed")).isEmpty());
}

// This main creates the application object that QRawFont relies on.
QTEST_MAIN(TestNameTables)
#include "tst_name_tables.moc"
