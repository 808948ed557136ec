// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The face check's memory of its verdicts, through the real font listing over a private font
// folder: a verdict lasts while its file is unchanged, and what is kept stays bounded. So do
// the facts read of each file (its style name, whether it is a symbol font).

#include "platform/face_check.h"
#include "platform/font_families.h"
#include "platform/font_file_facts.h"
#include "platform/symbol_font.h"
#include "support/private_fontconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString twin = QStringLiteral("Typarium Damaged Twin");
const QString damaged = QStringLiteral("Typarium Damaged");
const QString turncoat = QStringLiteral("Typarium Turncoat");

} // namespace

class TestFaceCheck : public QObject {
    Q_OBJECT
public:
    explicit TestFaceCheck(QString fonts)
        : fonts_(std::move(fonts)) {}

private slots:
    void a_file_replaced_by_a_damaged_one_is_refused_once_the_change_is_seen();
    void a_file_replaced_by_a_symbol_font_makes_its_family_one_once_the_change_is_seen();
    void a_face_is_sized_once_per_size();
    void verdicts_and_open_faces_stay_bounded_and_right();
    void only_the_faces_of_the_style_drawn_are_checked_data();
    void only_the_faces_of_the_style_drawn_are_checked();
    void a_family_of_one_file_is_checked_without_reading_its_style();

private:
    QString fonts_;
};

void TestFaceCheck::a_file_replaced_by_a_damaged_one_is_refused_once_the_change_is_seen() {
    const QString file = fonts_ + "/twin.ttf";
    QVERIFY(draws_cleanly(twin, 33, 1.0, u"going"));
    // The sound twin goes; the damaged one comes under the same file name.
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::copy(FIXTURE_FONTS "/twins/damaged-twin-dddd.ttf", file));
    const quint64 changes = installed_fonts_changes();
    // The listing sees the change at its next answer, as at a key press.
    QVERIFY(system_font_families()().contains(twin));
    QCOMPARE(installed_fonts_changes(), changes + 1);
    QVERIFY(!draws_cleanly(twin, 33, 1.0, u"going"));
    QVERIFY(draws_cleanly(twin, 33, 1.0, u"Sample"));
    // And back.
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::copy(FIXTURE_FONTS "/twins/damaged-twin-ssss.ttf", file));
    QVERIFY(system_font_families()().contains(twin));
    QVERIFY(draws_cleanly(twin, 33, 1.0, u"going"));
}

void TestFaceCheck::
    a_file_replaced_by_a_symbol_font_makes_its_family_one_once_the_change_is_seen() {
    const QString file = fonts_ + "/turncoat.ttf";
    QVERIFY(!is_symbol_family(turncoat));
    // The same family under the same file name, its glyphs now named for dingbats.
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::copy(FIXTURE_FONTS "/turncoat/turncoat-symbols.ttf", file));
    QVERIFY(system_font_families()().contains(turncoat));
    QVERIFY(is_symbol_family(turncoat));
    // And back.
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::copy(FIXTURE_FONTS "/turncoat/turncoat-letters.ttf", file));
    QVERIFY(system_font_families()().contains(turncoat));
    QVERIFY(!is_symbol_family(turncoat));
}

void TestFaceCheck::a_face_is_sized_once_per_size() {
    // One file has the family.
    const QString beta = QStringLiteral("Typarium Beta");
    const auto sizes_set = [] { return face_check_counts().sizes_set; };
    const auto checked = [] { return face_check_counts().glyphs_checked; };
    QVERIFY(draws_cleanly(beta, 21, 1.0, u"a"));
    const quint64 sized = sizes_set();
    const quint64 glyphs = checked();
    // New glyphs at the same size: no size set again; known glyphs: none checked again.
    QVERIFY(draws_cleanly(beta, 21, 1.0, u"bcd"));
    QCOMPARE(sizes_set(), sized);
    QCOMPARE(checked(), glyphs + 3);
    QVERIFY(draws_cleanly(beta, 21, 1.0, u"dcba"));
    QCOMPARE(checked(), glyphs + 3);
    // Another size is set once, and the first stays set beside it.
    QVERIFY(draws_cleanly(beta, 17, 1.0, u"e"));
    QVERIFY(draws_cleanly(beta, 17, 1.0, u"f"));
    QCOMPARE(sizes_set(), sized + 1);
    QVERIFY(draws_cleanly(beta, 21, 1.0, u"ef"));
    QCOMPARE(sizes_set(), sized + 1);
}

void TestFaceCheck::verdicts_and_open_faces_stay_bounded_and_right() {
    limit_face_check(16, 2);
    QString latin;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        latin.append(QChar(c));
    for (int round = 0; round < 3; ++round) {
        for (const double size : {12.0, 19.0, 27.0}) {
            QVERIFY(!draws_cleanly(damaged, size, 1.0, u"g"));
            QVERIFY(draws_cleanly(QStringLiteral("Typarium Alpha"), size, 1.0, latin));
            QVERIFY(draws_cleanly(QStringLiteral("Typarium Beta"), size, 1.5, latin));
            QVERIFY(draws_cleanly(damaged, size, 1.0, latin));
            const FaceCheckCounts counts = face_check_counts();
            QVERIFY2(counts.verdicts_kept <= 16, qPrintable(QString::number(counts.verdicts_kept)));
            QVERIFY(counts.faces_open <= 2);
            // Forgotten, the damaged glyph is found again, never taken as sound.
            QVERIFY(!draws_cleanly(damaged, size, 1.0, u"going"));
        }
    }
    limit_face_check(qsizetype(1) << 18, 32);
}

void TestFaceCheck::only_the_faces_of_the_style_drawn_are_checked_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("clean");
    QTest::newRow("regular, the face Qt draws") << QStringLiteral("Regular") << true;
    QTest::newRow("bold, its damaged face") << QStringLiteral("Bold") << false;
    QTest::newRow("not told: every face") << QString() << false;
    QTest::newRow("a style no face has: every face") << QStringLiteral("Oblique") << false;
}

void TestFaceCheck::only_the_faces_of_the_style_drawn_are_checked() {
    QFETCH(QString, style);
    QFETCH(bool, clean);
    const QString styled = QStringLiteral("Typarium Styled");
    QCOMPARE(draws_cleanly(styled, 25, 1.0, u"going", {}, style), clean);
    QVERIFY(draws_cleanly(styled, 25, 1.0, u"Sample", {}, style));
}

// Where a family has one file, that face is checked whatever the style asked for, so its style
// name is not read: a step to a family not drawn before opens its file once, to check it.
void TestFaceCheck::a_family_of_one_file_is_checked_without_reading_its_style() {
    const QString beta = QStringLiteral("Typarium Beta");
    QCOMPARE(font_files_of_family(beta).size(), 1);
    QCOMPARE(font_files_of_family(damaged).size(), 1);
    const quint64 read = font_file_facts_counts().files_read;
    QVERIFY(draws_cleanly(beta, 23, 1.0, u"Sample", {}, QStringLiteral("Regular")));
    QVERIFY(draws_cleanly(beta, 23, 1.0, u"Sample", {}, QStringLiteral("Oblique")));
    // The one face is still checked, in any style asked for.
    QVERIFY(!draws_cleanly(damaged, 23, 1.0, u"going", {}, QStringLiteral("Regular")));
    QVERIFY(!draws_cleanly(damaged, 23, 1.0, u"going", {}, QStringLiteral("Oblique")));
    QCOMPARE(font_file_facts_counts().files_read, read);
}

// fontconfig is pointed at a font folder of this test's own before anything reads it.
int main(int argc, char** argv) {
    QTemporaryDir home;
    const QString fonts = home.filePath("fonts");
    if (!QDir().mkpath(fonts) || !copy_font_files(FIXTURE_FONTS "/installed", fonts) ||
        !copy_font_files(FIXTURE_FONTS "/damaged", fonts) ||
        !copy_font_files(FIXTURE_FONTS "/styles", fonts) ||
        !QFile::copy(FIXTURE_FONTS "/twins/damaged-twin-ssss.ttf", fonts + "/twin.ttf") ||
        !QFile::copy(FIXTURE_FONTS "/turncoat/turncoat-letters.ttf", fonts + "/turncoat.ttf") ||
        !use_private_fontconfig(home.path(), {fonts}))
        return 1;
    QCoreApplication app(argc, argv);
    TestFaceCheck test(fonts);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_face_check.moc"
