// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Which fonts draw symbols in place of letters, told on Debian's own symbol fonts and on
// sound fonts beside them: Ghostscript's (fonts-urw-base35) as OpenType and as Type 1, Wine's
// (fonts-wine), DejaVu (fonts-dejavu-core), unpacked into the build folder.

#include "platform/face_check.h"
#include "platform/font_file_facts.h"
#include "platform/symbol_font.h"
#include "platform/symbol_font_file.h"
#include "support/private_fontconfig.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

// Glyph names by character, as a face would give them; unnamed characters are unmapped.
using GlyphNames = QHash<char32_t, QString>;

namespace {

const QString urw_otf = QStringLiteral("fonts-urw-base35/usr/share/fonts/opentype/urw-base35/");
const QString urw_t1 = QStringLiteral("fonts-urw-base35/usr/share/fonts/type1/urw-base35/");
const QString wine = QStringLiteral("fonts-wine/usr/share/wine/fonts/");
const QString dejavu = QStringLiteral("fonts-dejavu-core/usr/share/fonts/truetype/dejavu/");

QString debian_font(const QString& path) {
    return QStringLiteral(DEBIAN_FONTS "/") + path;
}

const char* const digits[] = {"zero", "one", "two",   "three", "four",
                              "five", "six", "seven", "eight", "nine"};

} // namespace

class TestSymbolFonts : public QObject {
    Q_OBJECT
private slots:
    void tells_symbol_fonts_from_their_files_data();
    void tells_symbol_fonts_from_their_files();
    void glyph_names_say_what_a_face_draws_data();
    void glyph_names_say_what_a_face_draws();
    void tells_installed_families();
    void a_family_s_files_are_read_once_for_both_checks();
    void only_the_files_of_the_style_asked_for_are_read();
};

void TestSymbolFonts::tells_symbol_fonts_from_their_files_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("symbol");
    QTest::addColumn<QString>("told_by");
    const QString names = QStringLiteral("named for other symbols");
    const QString symbol_map = QStringLiteral("Microsoft Symbol subtable");
    // Dingbats under the Latin code points of a Unicode map: "1" is a105.
    QTest::newRow("D050000L, OpenType") << urw_otf + "D050000L.otf" << true << names;
    // The same, reached through the font's own encoding: its Unicode map has no letters.
    QTest::newRow("D050000L, Type 1") << urw_t1 + "D050000L.t1" << true << names;
    // Greek letters under the Latin ones ("H" is Eta), the digits themselves.
    QTest::newRow("Standard Symbols PS, OpenType")
        << urw_otf + "StandardSymbolsPS.otf" << true << names;
    QTest::newRow("Standard Symbols PS, Type 1")
        << urw_t1 + "StandardSymbolsPS.t1" << true << names;
    // Wine's Symbol has a Unicode map whose Latin letters are Greek ones.
    QTest::newRow("Wine's Symbol") << wine + "symbol.ttf" << true << names;
    QTest::newRow("Wine's Wingdings") << wine + "wingding.ttf" << true << symbol_map;
    QTest::newRow("Wine's Webdings") << wine + "webdings.ttf" << true << symbol_map;
    // Its glyphs are named for digits and letters, but the map is a symbol one.
    QTest::newRow("Wine's Marlett") << wine + "marlett.ttf" << true << symbol_map;
    // Without glyph names: Symbol still claims the symbol code page; DejaVu Sans, claiming
    // nothing, is taken to draw letters.
    QTest::newRow("Wine's Symbol without glyph names")
        << "without-names/symbol.ttf" << true << "claims the symbol character set";
    QTest::newRow("DejaVu Sans without glyph names")
        << "without-names/DejaVuSans.ttf" << false << "taken to draw its letters as letters";
    QTest::newRow("DejaVu Sans") << dejavu + "DejaVuSans.ttf" << false << "named for them";
    QTest::newRow("Wine's Tahoma") << wine + "tahoma.ttf" << false << "named for them";
    QTest::newRow("Nimbus Sans, OpenType")
        << urw_otf + "NimbusSans-Regular.otf" << false << "named for them";
    QTest::newRow("Nimbus Sans, Type 1")
        << urw_t1 + "NimbusSans-Regular.t1" << false << "named for them";
}

void TestSymbolFonts::tells_symbol_fonts_from_their_files() {
    QFETCH(QString, path);
    QFETCH(bool, symbol);
    QFETCH(QString, told_by);
    QVERIFY2(QFileInfo::exists(debian_font(path)), qPrintable(debian_font(path)));
    const SymbolVerdict verdict = symbol_font_file({debian_font(path), 0, {}});
    QVERIFY2(verdict.symbol == symbol, qPrintable(verdict.reason));
    QVERIFY2(verdict.reason.contains(told_by), qPrintable(verdict.reason));
    QCOMPARE(verdict.assumed, told_by.contains("taken to draw"));
}

void TestSymbolFonts::glyph_names_say_what_a_face_draws_data() {
    QTest::addColumn<GlyphNames>("names");
    QTest::addColumn<GlyphNamesSay>("said");
    GlyphNames standard;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        standard.insert(c, QString(QChar(c)));
        standard.insert(c + 0x20, QString(QChar(c + 0x20)));
    }
    for (int d = 0; d < 10; ++d)
        standard.insert(U'0' + d, QLatin1String(digits[d]));
    QTest::newRow("standard names") << standard << GlyphNamesSay::letters;

    GlyphNames coded = standard;
    for (char32_t c = U'A'; c <= U'Z'; ++c)
        coded[c] = QStringLiteral("uni%1")
                       .arg(uint(c), 4, 16, QChar(u'0'))
                       .toUpper()
                       .replace(QLatin1String("UNI"), QLatin1String("uni"));
    for (char32_t c = U'a'; c <= U'z'; ++c)
        coded[c] = QStringLiteral("u%1")
                       .arg(uint(c), 5, 16, QChar(u'0'))
                       .toUpper()
                       .replace(0, 1, QStringLiteral("u"));
    for (int d = 0; d < 10; ++d)
        coded[U'0' + d] = QLatin1String(digits[d]) + ".lf";
    QTest::newRow("uniXXXX and uXXXXX names, suffixed digits") << coded << GlyphNamesSay::letters;

    // A font that named its Latin glyphs for the Greek letters it draws there.
    GlyphNames greek = standard;
    const QStringList greek_names{"Alpha", "Beta", "Chi",    "Delta", "Epsilon", "Phi", "Gamma",
                                  "Eta",   "Iota", "theta1", "Kappa", "Lambda",  "Mu",  "Nu"};
    for (qsizetype i = 0; i < greek_names.size(); ++i) {
        greek[U'A' + i] = greek_names[i];
        greek[U'a' + i] = greek_names[i].toLower();
    }
    for (char32_t c = U'A' + 14; c <= U'Z'; ++c) {
        greek[c] = QStringLiteral("Omega");
        greek[c + 0x20] = QStringLiteral("omega");
    }
    QTest::newRow("Greek letters under the Latin ones") << greek << GlyphNamesSay::symbols;

    // Names that only number the glyphs tell nothing, however many there are.
    GlyphNames numbered;
    for (const char32_t c : standard.keys())
        numbered.insert(c, QStringLiteral("glyph%1").arg(c));
    QTest::newRow("numbered glyphs") << numbered << GlyphNamesSay::nothing;
    // The other ways font tools number glyphs, in either letter case.
    const QStringList numbers{"Glyph12", "gid_7", "CID00034", "Index5",
                              "g9",      "C_3",   "17",       ".NOTDEF"};
    GlyphNames numbered_otherwise;
    for (const char32_t c : standard.keys())
        numbered_otherwise.insert(c, numbers.at(c % numbers.size()));
    QTest::newRow("numbered glyphs, other forms") << numbered_otherwise << GlyphNamesSay::nothing;

    // A face with a handful of Latin glyphs, each named otherwise.
    GlyphNames few;
    for (char32_t c = U'A'; c < U'A' + 5; ++c)
        few.insert(c, QStringLiteral("a%1").arg(c));
    QTest::newRow("too few glyphs") << few << GlyphNamesSay::nothing;

    // Two thirds drawn as themselves: a text font with a few oddly named glyphs.
    GlyphNames mostly = standard;
    for (char32_t c = U'a'; c <= U'u'; ++c)
        mostly[c] = QStringLiteral("ornament%1").arg(c);
    QTest::newRow("mostly letters") << mostly << GlyphNamesSay::letters;
}

void TestSymbolFonts::glyph_names_say_what_a_face_draws() {
    QFETCH(GlyphNames, names);
    QFETCH(GlyphNamesSay, said);
    QCOMPARE(what_glyph_names_say([&names](char32_t character) { return names.value(character); }),
             said);
}

// The families fontconfig lists, each told by its fonts.
void TestSymbolFonts::tells_installed_families() {
    for (const char* family :
         {"D050000L", "Standard Symbols PS", "Symbol", "Wingdings", "Webdings"})
        QVERIFY2(is_symbol_family(family), qPrintable(family));
    for (const char* family : {"DejaVu Sans", "Nimbus Sans", "Tahoma"})
        QVERIFY2(!is_symbol_family(family), qPrintable(family));
    // A family not installed has no fonts to tell.
    QVERIFY(!is_symbol_family("Typarium Not Installed"));
}

// The symbol check reads each file of DejaVu Serif (a regular and a bold face); the face
// check, drawing its regular face, takes the style names from what was read and opens only
// the face it renders.
void TestSymbolFonts::a_family_s_files_are_read_once_for_both_checks() {
    const QString family = QStringLiteral("DejaVu Serif");
    const qsizetype files = font_files_of_family(family).size();
    QCOMPARE(files, 2);
    const quint64 read = font_file_facts_counts().files_read;
    QVERIFY(!is_symbol_family(family));
    QCOMPARE(font_file_facts_counts().files_read, read + files);
    const quint64 opened = face_check_counts().faces_opened;
    QVERIFY(draws_cleanly(family, 20, 1.0, u"Hello", {}, QStringLiteral("Book")));
    QCOMPARE(face_check_counts().faces_opened, opened + 1);
    QVERIFY(draws_cleanly(family, 20, 1.0, u"Hello", {}, QStringLiteral("Bold")));
    QCOMPARE(face_check_counts().faces_opened, opened + 2);
    QCOMPARE(font_file_facts_counts().files_read, read + files);
}

// Qt asks for a fallback face in the style of the face it falls back from: the symbol test and
// the face check read the family's files listed in that style, not every weight and width.
void TestSymbolFonts::only_the_files_of_the_style_asked_for_are_read() {
    const QString family = QStringLiteral("DejaVu Sans Mono");
    QCOMPARE(font_files_of_family(family).size(), 2);
    const quint64 read = font_file_facts_counts().files_read;
    QVERIFY(!is_symbol_face(family, QStringLiteral("Book")));
    QCOMPARE(font_file_facts_counts().files_read, read + 1);
    QVERIFY(draws_cleanly(family, 20, 1.0, u"Hello", {}, QStringLiteral("Book")));
    QCOMPARE(font_file_facts_counts().files_read, read + 1);
    // A style no file is listed under: every file is read to find it.
    QVERIFY(!is_symbol_face(family, QStringLiteral("Oblique")));
    QCOMPARE(font_file_facts_counts().files_read, read + 2);
}

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid() ||
        !use_private_fontconfig(home.path(),
                                {debian_font(urw_otf), debian_font(wine), debian_font(dejavu)}))
        return 1;
    QCoreApplication application(argc, argv);
    TestSymbolFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_symbol_fonts.moc"
