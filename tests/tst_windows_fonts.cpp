// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Families that GDI lists otherwise than by their own names, fonts installed and removed while
// the program runs, and a font with an absurdly large glyph, through the program's own listing
// and press path in Qt's Windows platform. Run as a Windows program (under Wine by the test
// command). The fixture fonts are installed for this process alone (AddFontResourceExW with
// FR_PRIVATE), before Qt reads the system's fonts or, for the late one, after.
//
// With the arguments --native-image SIDE it only makes the image Qt draws a glyph into with
// GDI, SIDE pixels each way, and exits with status 0 if that returns: the canary, run in a
// child process, for Qt 6.4 ending the program (qFatal) where Windows cannot create the image.

#include "app/main_window.h"
#include "app/preview_tooltips.h"
#include "controls/bound_combo_box.h"
#include "controls/sample_label.h"
#include "controls/text_variable.h"
#include "faces/resolved_face.h"
#include "platform/face_check.h"
#include "platform/font_families.h"
#include "support/test_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QtGui/private/qwindowsnativeimage_p.h>
#include <windows.h>

namespace {

const QString vertical_family = QStringLiteral("Typarium Vertical");
const QString long_family = QStringLiteral("Typarium Family Name Longer Than GDI Keeps");
const QString huge_glyph_family = QStringLiteral("Typarium Huge Glyph");
const QString late_family = QStringLiteral("Typarium Late");
const QString sound_family = QStringLiteral("Typarium Sans");

// A fixture font as a Windows program reaches the build machine's files under Wine: through
// the drive Z:, which is the root of the host's file system.
std::wstring fixture_font(const char* relative) {
    return QDir::toNativeSeparators(QStringLiteral("Z:" FIXTURE_FONTS "/") +
                                    QLatin1String(relative))
        .toStdWString();
}

bool install(const char* relative) {
    return AddFontResourceExW(fixture_font(relative).c_str(), FR_PRIVATE, nullptr) > 0;
}

bool uninstall(const char* relative) {
    return RemoveFontResourceExW(fixture_font(relative).c_str(), FR_PRIVATE, nullptr) != 0;
}

// The family the system's listing holds just before `family`: Down from it lands on `family`.
QString family_before(const QString& family) {
    const QStringList listing = system_font_families()();
    const qsizetype at = listing.indexOf(family);
    if (at < 0)
        return {};
    return listing.at((at + listing.size() - 1) % listing.size());
}

QStringList menu_entries(const BoundComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries.append(box->itemText(i));
    return entries;
}

QString family_after(const QStringList& listing, const QString& family) {
    const qsizetype at = listing.indexOf(family);
    return listing.at((at + 1) % listing.size());
}

// Steps Down onto `family` from the family before it, as a press of Down there does.
void step_onto(MainWindow& window, const QString& family) {
    window.font_family->set(family_before(family));
    change_font_with_arrows(window, Qt::Key_Down);
}

int make_native_image(int side) {
    const QWindowsNativeImage image(side, side, QWindowsNativeImage::systemFormat());
    return image.image().isNull() ? 1 : 0;
}

// Runs this program as the canary child and returns its exit status (-1 where it did not run
// to an end of its own: a crash or qFatal).
int native_image_status(int side) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--native-image"), QString::number(side)});
    if (!child.waitForFinished(120000))
        return -2;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

} // namespace

class TestWindowsFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lists_families_by_their_whole_horizontal_names();
    void steps_onto_a_family_and_draws_it_in_its_own_face_data();
    void steps_onto_a_family_and_draws_it_in_its_own_face();
    void reaches_a_family_installed_while_it_runs();
    void steps_past_a_family_removed_while_it_runs();
    void refuses_absurdly_large_glyphs_data();
    void refuses_absurdly_large_glyphs();
    void qt_ends_the_program_for_an_image_windows_cannot_create();
    void draws_the_damaged_family_in_the_interface_font();
};

void TestWindowsFonts::initTestCase() {
    // The scaled run is the DirectWrite one only if its factor reached Qt, which Wine does not
    // hand on as it is (tests/windows/wine_run.sh); the run names the factor it asked for.
    const QString factor = qEnvironmentVariable("TYPARIUM_SCALE_ASKED", QStringLiteral("1"));
    QCOMPARE(qApp->devicePixelRatio(), factor.toDouble());
}

void TestWindowsFonts::lists_families_by_their_whole_horizontal_names() {
    MainWindow window(system_platform());
    const QStringList listing = system_font_families()();
    QVERIFY(listing.contains(vertical_family));
    QVERIFY(listing.contains(long_family));
    QVERIFY(!listing.contains(long_family.left(31)));
    for (const QStringList& families : {listing, menu_entries(window.font_select)}) {
        for (const QString& family : families)
            QVERIFY2(!family.startsWith(u'@'), qPrintable(family));
    }
    QVERIFY(menu_entries(window.font_select).contains(long_family));
}

void TestWindowsFonts::steps_onto_a_family_and_draws_it_in_its_own_face_data() {
    QTest::addColumn<QString>("family");
    QTest::newRow("marked for the Japanese code page") << vertical_family;
    QTest::newRow("named by more than 31 characters") << long_family;
}

void TestWindowsFonts::steps_onto_a_family_and_draws_it_in_its_own_face() {
    QFETCH(QString, family);
    MainWindow window(system_platform());
    step_onto(window, family);
    QCOMPARE(window.font_family->get(), family);
    verify_caption(window.font_select, family);
    QCOMPARE(drawn_face(window.text_label->font()).family, family);
    QCOMPARE(QFontInfo(window.text_label->drawn_font()).family(), name_known_to_system(family));
    QCOMPARE(sample_description(window), family + " has every character shown.");
    window.copy_font_button->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), family);
    // Down goes on to the family after it, which is no vertical form of it.
    change_font_with_arrows(window, Qt::Key_Down);
    QCOMPARE(window.font_family->get(), family_after(system_font_families()(), family));
    QVERIFY(!window.font_family->get().startsWith(u'@'));
}

void TestWindowsFonts::reaches_a_family_installed_while_it_runs() {
    MainWindow window(system_platform());
    QVERIFY(!QFontDatabase::families().isEmpty()); // Qt has read the system's fonts
    QVERIFY(install("late/late.ttf"));
    // Qt 6.4's Windows font database does not follow a font installed since it read them.
    QVERIFY(!QFontDatabase::families().contains(late_family));
    QVERIFY(system_font_families()().contains(late_family));

    QSignalSpy rereadings(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    step_onto(window, late_family);
    QCOMPARE(window.font_family->get(), late_family);
    QCOMPARE(drawn_face(window.text_label->font()).family, late_family);
    QCOMPARE(sample_description(window), late_family + " has every character shown.");
    QCOMPARE(rereadings.count(), 1);
    // The listing unchanged, no press reads the fonts again.
    change_font_with_arrows(window, Qt::Key_Up);
    change_font_with_arrows(window, Qt::Key_Down);
    QCOMPARE(window.font_family->get(), late_family);
    QCOMPARE(rereadings.count(), 1);
    QVERIFY(uninstall("late/late.ttf"));
}

void TestWindowsFonts::steps_past_a_family_removed_while_it_runs() {
    QVERIFY(install("late/late.ttf"));
    MainWindow window(system_platform());
    step_onto(window, late_family);
    QCOMPARE(window.font_family->get(), late_family);
    const QString before = family_before(late_family);
    const QString after = family_after(system_font_families()(), late_family);
    QVERIFY(uninstall("late/late.ttf"));
    QVERIFY(!system_font_families()().contains(late_family));

    // The removed family is the current one: no press finds it, so nothing changes.
    change_font_with_arrows(window, Qt::Key_Down);
    QCOMPARE(window.font_family->get(), late_family);
    verify_drawn_text(window.text_label, window.text_label->rect(), window.text_label->drawn_font(),
                      window.text_label->shown_text());
    // From the family before it, Down steps past it.
    window.font_family->set(before);
    change_font_with_arrows(window, Qt::Key_Down);
    QCOMPARE(window.font_family->get(), after);
    QCOMPARE(drawn_face(window.text_label->font()).family, after);
}

void TestWindowsFonts::refuses_absurdly_large_glyphs_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("clean");
    for (const double ratio : {1.0, 1.5}) {
        const QByteArray at = " at " + QByteArray::number(ratio);
        QTest::newRow("the absurd glyph" + at) << huge_glyph_family << "g" << ratio << false;
        QTest::newRow("a text holding it" + at)
            << huge_glyph_family << "Sample g" << ratio << false;
        QTest::newRow("its sound glyphs" + at) << huge_glyph_family << "Sample" << ratio << true;
        QTest::newRow("a sound family" + at) << sound_family << "Sample g" << ratio << true;
        QTest::newRow("a character it lacks" + at) << huge_glyph_family << "Ж" << ratio << true;
    }
}

void TestWindowsFonts::refuses_absurdly_large_glyphs() {
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(double, ratio);
    QFETCH(bool, clean);
    QCOMPARE(draws_cleanly(family, 33, ratio, text), clean);
    // Asked again, the remembered verdict answers the same.
    QCOMPARE(draws_cleanly(family, 33, ratio, text), clean);
}

void TestWindowsFonts::qt_ends_the_program_for_an_image_windows_cannot_create() {
    // Qt makes an image of a glyph's black box (and a margin) to draw it with GDI; where
    // Windows cannot create it, Qt ends the program: the canary.
    QVERIFY(native_image_status(40000) != 0);
    // The largest black box the check lets through, at the largest size Qt draws glyphs into
    // images (64 pixels per em, 32 ems), with a margin to spare: Windows creates it.
    QCOMPARE(native_image_status(64 * 32 + 16), 0);
}

void TestWindowsFonts::draws_the_damaged_family_in_the_interface_font() {
    MainWindow window(system_platform());
    window.text_label->setText(QStringLiteral("Sample g"));
    step_onto(window, huge_glyph_family);
    QCOMPARE(window.font_family->get(), huge_glyph_family);
    window.root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    verify_drawn_text(window.text_label, window.text_label->rect(), window.text_label->drawn_font(),
                      window.text_label->shown_text());
    QCOMPARE(sample_description(window),
             huge_glyph_family + " fails to draw a character shown; the sample is drawn in " +
                 drawn_face(window.text_label->drawn_font()).family + ".");
    // The family menu draws each family's name; this one's has a "g".
    window.font_select->showPopup();
    QVERIFY(drawn_text_width(window.font_select->view(),
                             entry_of(window.font_select, huge_glyph_family)) > 0);
    window.font_select->hidePopup();
}

int main(int argc, char** argv) {
    const bool canary = argc == 3 && qstrcmp(argv[1], "--native-image") == 0;
    // The fonts of installed/ are the prefix's own (scripts/test-windows.sh).
    for (const char* font :
         {"windows/vertical.ttf", "windows/long-name.ttf", "windows/huge-glyph.ttf"}) {
        if (!install(font)) {
            std::printf("cannot install the fixture font %s\n", font);
            return 2;
        }
    }
    QApplication application(argc, argv);
    if (canary)
        return make_native_image(QByteArray(argv[2]).toInt());
    TestWindowsFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windows_fonts.moc"
