// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Families that Qt names or reads otherwise than the system lists them, shown, checked and
// described as the family the user chose: a family two foundries provide (Qt says "Family
// [Foundry]"), families named like Qt's generic aliases ("Serif", "Monospace", "Sans Serif",
// drawn through the program's literal names), two names that differ only in letter case (Qt
// draws one face for both) and a bitmap font of one size. Drawn among the fixture fonts of
// names.conf, where every glyph is a box as wide as its family's advance.

#include "controls/sample_label.h"
#include "faces/clean_face.h"
#include "faces/family_face.h"
#include "platform/face_check.h"
#include "support/test_window.h"

#include <QApplication>
#include <QScreen>

namespace {

const QString twin = QStringLiteral("Typarium Twin");
const QString damaged_twin = QStringLiteral("Typarium Damaged Twin");
const QString sound_twin = QStringLiteral("Typarium Sound Twin");
const QString bitmap = QStringLiteral("Typarium Bitmap");
const QString upper_case = QStringLiteral("Typarium Case");
const QString lower_case = QStringLiteral("typarium case");
// The interface font, unlike every face below.
const QString interface_family = QStringLiteral("Typarium Beta");

const QStringList installed{interface_family, twin,         "Serif",    "Monospace", "Sans Serif",
                            bitmap,           damaged_twin, sound_twin, upper_case,  lower_case};

// Each family's advances in the fixture, one per font.
const QHash<QString, QList<double>> advances{{twin, {0.4, 1.0}},        {"Serif", {0.35}},
                                             {"Monospace", {0.4, 1.0}}, {"Sans Serif", {0.85}},
                                             {bitmap, {0.5}},           {damaged_twin, {0.6, 0.8}},
                                             {sound_twin, {0.6, 0.8}},  {upper_case, {0.4}},
                                             {lower_case, {1.0}},       {interface_family, {0.7}}};

bool has_advance_of(QFont font, const QString& family) {
    font.setPixelSize(100); // whole pixels at small sizes blur the advances
    const double advance = glyph_advance_in_em(font);
    for (const double expected : advances.value(family)) {
        if (qAbs(advance - expected) < 0.03)
            return true;
    }
    return false;
}

int text_width(const QFont& font, const QString& text) {
    return QFontMetrics(font).boundingRect(text).width();
}

// The family a case twin's face is drawn in, told by its glyphs' width.
QString case_twin_drawn_for(const QString& name) {
    QFont font;
    font.setFamilies({name});
    font.setPointSize(25);
    // An advance of 0.4 means upper_case and anything else counts as lower_case, so the answer is
    // one of the two names. The point size set above does not matter, since has_advance_of resizes
    // its copy.
    return has_advance_of(font, upper_case) ? upper_case : lower_case;
}

} // namespace

// Follows the same awkward families through the rows of the font menu, the sample's description
// and tooltip, the check for damaged glyphs and the font finally drawn. For the case twins the
// tests ask by glyph width which face Qt picked and build the expectation from that. Expected
// widths and fallbacks rely on the interface font that initTestCase sets for the whole run.
class TestFamilyNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each test and each data row, so that a tooltip left by the previous one cannot
    // be taken for the new one's.
    void init() { QToolTip::hideText(); }
    void the_menu_draws_each_family_in_its_own_face_data();
    void the_menu_draws_each_family_in_its_own_face();
    void the_menu_draws_a_case_twin_in_its_own_face_alone();
    void the_description_names_the_family_chosen_data();
    void the_description_names_the_family_chosen();
    void the_description_names_the_case_twin_drawn();
    void a_bitmap_font_drawn_at_its_own_size_is_described_plainly();
    void the_check_reads_the_fonts_of_the_foundry_qt_picks_data();
    void the_check_reads_the_fonts_of_the_foundry_qt_picks();
    void a_damaged_twin_never_reaches_the_renderer_data();
    void a_damaged_twin_never_reaches_the_renderer();
};

// Runs once before the tests; a failure here keeps them from running, as their expectations rest
// on these facts about Qt.
void TestFamilyNames::initTestCase() {
    QApplication::setFont(QFont(interface_family, 11));
    // Qt itself names these families otherwise than the system lists them.
    QFont font;
    font.setFamilies({twin});
    // Only the start is compared, so either foundry may stand in the brackets.
    QVERIFY(QFontInfo(font).family().startsWith(twin + " ["));
    font.setFamilies({upper_case});
    QCOMPARE(QFontInfo(font).family().compare(upper_case, Qt::CaseInsensitive), 0);
    // Both names must lead to one face: the tests of the case twins count on exactly one name
    // being drawn in the other's.
    QCOMPARE(case_twin_drawn_for(upper_case), case_twin_drawn_for(lower_case));
}

void TestFamilyNames::the_menu_draws_each_family_in_its_own_face_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("own_face");
    QTest::newRow("a family two foundries provide") << twin << true;
    QTest::newRow("named Serif") << "Serif" << true;
    QTest::newRow("named Monospace, two foundries") << "Monospace" << true;
    QTest::newRow("named Sans Serif") << "Sans Serif" << true;
    QTest::newRow("a bitmap font") << bitmap << true;
    QTest::newRow("the sound one of two, a damaged one beside it") << sound_twin << true;
    QTest::newRow("the damaged one of two: the interface font") << damaged_twin << false;
}

void TestFamilyNames::the_menu_draws_each_family_in_its_own_face() {
    QFETCH(QString, family);
    QFETCH(bool, own_face);
    TestWindow test(installed);
    QVERIFY(test.show());
    QAbstractItemView* menu = open_menu(test.window.font_select);
    QVERIFY(menu);
    const QFont interface_font = menu->font();
    const QFont face = face_asked_for(family, interface_font);
    // Confirms that the font to be measured really has this family's advance; otherwise the widths
    // below would be those of a substitute.
    QVERIFY2(has_advance_of(face, family), "Qt draws another family's face");
    const int in_own_face = text_width(face, family);
    const int in_interface_font = text_width(interface_font, family);
    // For Sans Serif, ten characters at 0.85 against 0.7 em differ by about 1.5 em, enough to tell
    // the faces apart with 3 px of tolerance on either side.
    QVERIFY2(qAbs(in_own_face - in_interface_font) > 8, "fixture faces too alike to tell");

    const int drawn = drawn_text_width(menu, entry_of(test.window.font_select, family));
    const int expected = own_face ? in_own_face : in_interface_font;
    QVERIFY2(qAbs(drawn - expected) <= 3,
             qPrintable(QStringLiteral("drew %1 px, expected %2").arg(drawn).arg(expected)));
}

void TestFamilyNames::the_menu_draws_a_case_twin_in_its_own_face_alone() {
    // Listed under both names, as a system might list them; Qt draws one face for both, and
    // the row whose face that is not is drawn in the interface font.
    TestWindow test(installed);
    QVERIFY(test.show());
    QAbstractItemView* menu = open_menu(test.window.font_select);
    QVERIFY(menu);
    const QFont interface_font = menu->font();
    for (const QString& name : {upper_case, lower_case}) {
        QFont face = interface_font;
        face.setFamilies({name});
        // The test does not assume which twin Qt picks. Both names give the same answer here, as
        // initTestCase has checked, so own_face is true for one row and false for the other.
        const bool own_face = case_twin_drawn_for(name) == name;
        const int expected = text_width(own_face ? face : interface_font, name);
        const int drawn = drawn_text_width(menu, entry_of(test.window.font_select, name));
        QVERIFY2(
            qAbs(drawn - expected) <= 3,
            qPrintable(
                QStringLiteral("%1: drew %2 px, expected %3").arg(name).arg(drawn).arg(expected)));
    }
}

void TestFamilyNames::the_description_names_the_family_chosen_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two foundries") << twin << "Zebra"
                                   << "Typarium Twin has every character shown.";
    // A character counts once however often it occurs: "aßa" holds a and ß, hence 1 of 2, not 1 of
    // 3.
    QTest::newRow("two foundries, a character missing")
        << twin << "aßa"
        << "Typarium Twin lacks 1 of the 2 characters shown: ß. It is drawn in another font.";
    QTest::newRow("named Serif") << "Serif"
                                 << "Zebra"
                                 << "Serif has every character shown.";
    QTest::newRow("named Serif, a character missing")
        << "Serif"
        << "aß"
        << "Serif lacks 1 of the 2 characters shown: ß. It is drawn in another font.";
    QTest::newRow("named Monospace, two foundries") << "Monospace"
                                                    << "Zebra"
                                                    << "Monospace has every character shown.";
    QTest::newRow("named Sans Serif") << "Sans Serif"
                                      << "Zebra"
                                      << "Sans Serif has every character shown.";
    QTest::newRow("the sound one of two") << sound_twin << "going"
                                          << "Typarium Sound Twin has every character shown.";
    QTest::newRow("the damaged one of two, with its damaged letter")
        << damaged_twin << "going"
        << "Typarium Damaged Twin fails to draw a character shown; the sample is drawn in "
           "Typarium Beta.";
    // None of the letters of "going" occurs in "Zebra", so the same font counts as complete here:
    // damage matters only when the shown text uses the damaged glyph.
    QTest::newRow("the damaged one of two, without it")
        << damaged_twin << "Zebra"
        << "Typarium Damaged Twin has every character shown.";
    QTest::newRow("a bitmap font at another size")
        << bitmap << "Zebra"
        << "Typarium Bitmap is a bitmap font: drawn at 16 px, its only size. Typarium Bitmap has "
           "every character shown.";
    QTest::newRow("a bitmap font, a character missing")
        << bitmap << "aÅ"
        << "Typarium Bitmap is a bitmap font: drawn at 16 px, its only size. Typarium Bitmap "
           "lacks 1 of the 2 characters shown: Å. It is drawn in another font.";
}

void TestFamilyNames::the_description_names_the_family_chosen() {
    check_sample_description(installed);
}

// Expects the description to name the family whose glyphs are on screen, not the one chosen. If Qt
// draws Typarium Case for both, choosing "typarium case" must give "typarium case is drawn in
// Typarium Case, whose name differs only in letter case. Typarium Case has every character shown."
void TestFamilyNames::the_description_names_the_case_twin_drawn() {
    SHOWN_TEST_WINDOW(installed);
    show_text(w, "Zebra");
    int drawn_in_the_other_face = 0;
    for (const QString& name : {upper_case, lower_case}) {
        choose_entry(w.font_select, entry_of(w.font_select, name));
        const QString drawn = case_twin_drawn_for(name);
        QVERIFY(has_advance_of(w.text_label->drawn_font(), drawn));
        QString expected = QStringLiteral("%1 has every character shown.").arg(drawn);
        if (drawn != name) {
            ++drawn_in_the_other_face;
            expected.prepend(
                QStringLiteral("%1 is drawn in %2, whose name differs only in letter case. ")
                    .arg(name, drawn));
        }
        QCOMPARE(description_of(w.text_label), expected);
        QCOMPARE(tooltip_of(w.text_label), expected);
    }
    // Exactly one of the two choices must take the branch above, which proves that both wordings
    // were tested.
    QCOMPARE(drawn_in_the_other_face, 1);
}

void TestFamilyNames::a_bitmap_font_drawn_at_its_own_size_is_described_plainly() {
    // The size entry whose points come to the bitmap's 16 px on this screen.
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // Looks for the smallest size that rounds to 16 px. At 96 dpi that is 12, since 12 × 96 / 72 =
    // 16. At 192 dpi 8 points already come to 21 px, so the loop ends at 60 and the test is
    // skipped.
    int points = 8;
    while (points <= 59 && qRound(points * dpi / 72) != 16)
        ++points;
    if (points > 59)
        QSKIP("no size in the list comes to 16 px at this screen's resolution");
    SHOWN_TEST_WINDOW(installed);
    choose_entry(w.font_select, entry_of(w.font_select, bitmap));
    choose_entry(w.font_size_select, entry_of(w.font_size_select, QString::number(points)));
    show_text(w, "Zebra");
    // Makes sure the size chosen really comes to 16 px; at another size the sentence on the
    // bitmap's only size would rightly appear.
    QCOMPARE(QFontInfo(w.text_label->font()).pixelSize(), 16);
    QCOMPARE(description_of(w.text_label), "Typarium Bitmap has every character shown.");
}

// Both families have a damaged font from DDDD and a sound one from SSSS, so the result follows the
// foundry and not the family name. An empty or unknown foundry narrows nothing down: both fonts
// are checked and the damaged one makes the result false.
void TestFamilyNames::the_check_reads_the_fonts_of_the_foundry_qt_picks_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("foundry");
    QTest::addColumn<bool>("clean");
    QTest::newRow("the damaged foundry") << damaged_twin << "DDDD" << false;
    QTest::newRow("the sound foundry") << damaged_twin << "SSSS" << true;
    QTest::newRow("no foundry named: every one") << damaged_twin << "" << false;
    QTest::newRow("a foundry none is from: every one") << damaged_twin << "XXXX" << false;
    QTest::newRow("letter case aside") << "typarium damaged twin"
                                       << "dddd" << false;
    QTest::newRow("the other pair, sound foundry") << sound_twin << "SSSS" << true;
    QTest::newRow("the other pair, damaged foundry") << sound_twin << "DDDD" << false;
}

void TestFamilyNames::the_check_reads_the_fonts_of_the_foundry_qt_picks() {
    QFETCH(QString, family);
    QFETCH(QString, foundry);
    QFETCH(bool, clean);
    for (const double size : {11.0, 33.0})
        QCOMPARE(draws_cleanly(family, size, 1.0, u"going", foundry), clean);
    // Holds in every row, also for the damaged foundry: the check judges the characters it is
    // given, not the font as a whole.
    QVERIFY(draws_cleanly(family, 33.0, 1.0, u"Zebra", foundry));
}

void TestFamilyNames::a_damaged_twin_never_reaches_the_renderer_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("own_face");
    QTest::newRow("Qt picks the damaged font") << damaged_twin << false;
    QTest::newRow("Qt picks the sound font") << sound_twin << true;
}

void TestFamilyNames::a_damaged_twin_never_reaches_the_renderer() {
    QFETCH(QString, family);
    QFETCH(bool, own_face);
    QFont font;
    font.setFamilies({family});
    font.setPointSize(25);
    // Confirms which of the two fonts Qt has picked for the family, on which the rest of the test
    // depends.
    QCOMPARE(face_draws_cleanly(font, u"going", 1.0), own_face);

    SHOWN_TEST_WINDOW(installed);
    choose_entry(w.font_select, entry_of(w.font_select, family));
    for (const int size_entry : {0, 17, 51}) { // 8, 25 and 59 points
        choose_entry(w.font_size_select, size_entry);
        show_text(w, "going");
        const QFont drawn = w.text_label->drawn_font();
        // Compares two truth values, so it fails both when a damaged font is kept and when a sound
        // one is needlessly replaced.
        QCOMPARE(QFontInfo(drawn).family() == interface_family, !own_face);
        if (own_face)
            QVERIFY(has_advance_of(drawn, family));
        // Drawn for real, on screen and into an image: Qt would crash on the damaged glyph.
        w.text_label->repaint();
        verify_drawn_text(w.text_label, w.text_label->rect(), drawn, w.text_label->shown_text());
        verify_caption(w.font_select, family);
    }
    QAbstractItemView* menu = open_menu(test.window.font_select);
    QVERIFY(menu);
    // The menu paints the family names too, so the damaged glyph must not reach Qt there either. A
    // repaint draws at once, so a crash would fall within this test.
    menu->viewport()->repaint();
}

QTEST_MAIN(TestFamilyNames)
#include "tst_family_names.moc"
