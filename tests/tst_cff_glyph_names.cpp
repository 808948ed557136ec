// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The glyph names read from an OpenType font's CFF table, as the program reads them on Windows
// where GDI gives only the table's bytes: on Ghostscript's OpenType fonts (fonts-urw-base35),
// unpacked into the build folder, whose glyphs Qt's own font engine finds for the characters.

#include "platform/cff_glyph_names.h"
#include "platform/symbol_font.h"

#include <QGuiApplication>
#include <QRawFont>
#include <QTest>
#include <QtEndian>

namespace {

QString urw_font(const QString& name) {
    return QStringLiteral(DEBIAN_FONTS "/fonts-urw-base35/usr/share/fonts/opentype/urw-base35/") +
           name;
}

// The number of glyphs the font's 'maxp' table gives.
int glyph_count(const QRawFont& font) {
    const QByteArray maxp = font.fontTable("maxp");
    return maxp.size() < 6 ? -1 : qFromBigEndian<quint16>(maxp.constData() + 4);
}

} // namespace

class TestCffGlyphNames : public QObject {
    Q_OBJECT
private slots:
    void names_the_glyphs_drawn_for_characters_data();
    void names_the_glyphs_drawn_for_characters();
    void damaged_tables_name_nothing_or_every_glyph();
};

void TestCffGlyphNames::names_the_glyphs_drawn_for_characters_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("characters");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<GlyphNamesSay>("said");
    // Dingbats under the letters and digits, named by their Zapf numbers.
    QTest::newRow("D050000L") << "D050000L.otf"
                              << "A1" << QStringList{"a10", "a17"} << GlyphNamesSay::symbols;
    // Greek letters under the Latin ones, the digits themselves.
    QTest::newRow("Standard Symbols PS")
        << "StandardSymbolsPS.otf"
        << "Hh1" << QStringList{"Eta", "eta", "one"} << GlyphNamesSay::symbols;
    // A text font of 855 glyphs, whose names reach far past the standard strings.
    QTest::newRow("Nimbus Sans") << "NimbusSans-Regular.otf"
                                 << "Aa1" << QStringList{"A", "a", "one"} << GlyphNamesSay::letters;
    QTest::newRow("Nimbus Mono PS Bold")
        << "NimbusMonoPS-Bold.otf"
        << "Zz9" << QStringList{"Z", "z", "nine"} << GlyphNamesSay::letters;
}

void TestCffGlyphNames::names_the_glyphs_drawn_for_characters() {
    QFETCH(QString, file);
    QFETCH(QString, characters);
    QFETCH(QStringList, names);
    QFETCH(GlyphNamesSay, said);
    const QRawFont font(urw_font(file), 12);
    QVERIFY2(font.isValid(), qPrintable(urw_font(file)));
    const QStringList glyph_names = cff_glyph_names(font.fontTable("CFF "));
    // Every glyph is named, and no name is empty.
    QCOMPARE(glyph_names.size(), glyph_count(font));
    QCOMPARE(glyph_names.indexOf(QString()), -1);
    QCOMPARE(glyph_names.value(0), QStringLiteral(".notdef"));

    auto name_drawn_for = [&](char32_t character) {
        const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&character, 1));
        return glyphs.size() == 1 && glyphs[0] != 0 ? glyph_names.value(glyphs[0]) : QString();
    };
    QStringList drawn;
    for (const char32_t character : characters.toUcs4())
        drawn << name_drawn_for(character);
    QCOMPARE(drawn, names);
    QCOMPARE(what_glyph_names_say(name_drawn_for), said);
}

// A table cut short anywhere names either nothing or every glyph. A table with any byte of
// its header, INDEXes and Top DICT changed may name other glyphs (a changed CharStrings offset
// counts other glyphs), but reading it never reads past its end, which the sanitizer build
// of this test catches.
void TestCffGlyphNames::damaged_tables_name_nothing_or_every_glyph() {
    const QRawFont font(urw_font(QStringLiteral("D050000L.otf")), 12);
    const QByteArray table = font.fontTable("CFF ");
    QVERIFY(table.size() > 1000);
    const qsizetype glyphs = cff_glyph_names(table).size();
    QCOMPARE(glyphs, glyph_count(font));
    int named = 0;
    int unnamed = 0;
    for (qsizetype size = 0; size < table.size(); size += 7) {
        const qsizetype count = cff_glyph_names(table.left(size)).size();
        QVERIFY2(count == 0 || count == glyphs, qPrintable(QString::number(size)));
        (count > 0 ? named : unnamed) += 1;
    }
    // Cut before its CharStrings INDEX, the table names nothing; cut past it, every glyph.
    QVERIFY(named > 0);
    QVERIFY(unnamed > 0);
    for (qsizetype at = 0; at < 200; ++at) {
        for (const char value : {char(0x00), char(0xff), char(0x1c), char(0x8b)}) {
            QByteArray damaged = table;
            damaged[at] = value;
            for (const QString& name : cff_glyph_names(damaged))
                QVERIFY(name.size() <= damaged.size());
        }
    }
}

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    TestCffGlyphNames test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cff_glyph_names.moc"
