// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Family names that Qt would read as more than a name ("Name [Foundry]", its own generic
// "Serif" and "Sans Serif") or that hold commas and quotes are drawn in their own faces, and
// their files are given to Qt once however often the sample is redrawn.

#include "faces/drawable_family.h"
#include "support/private_fontconfig.h"
#include "support/test_window.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QTemporaryDir>

namespace {

const QStringList literal_families{"Typarium [Bracket]", "Sans Serif",          "Serif",
                                   "Typarium, Comma",    "Typarium \"Quoted\"", "Typarium Beta"};

} // namespace

class TestLiteralFamilyNames : public QObject {
    Q_OBJECT
private slots:
    void draws_the_family_in_its_own_face_data();
    void draws_the_family_in_its_own_face();
    void gives_qt_each_file_once_however_often_redrawn_data();
    void gives_qt_each_file_once_however_often_redrawn();
    void gives_qt_a_variable_font_once_for_all_its_instances();
};

void TestLiteralFamilyNames::draws_the_family_in_its_own_face_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("advance");
    QTest::newRow("brackets") << "Typarium [Bracket]" << 0.75;
    QTest::newRow("Qt's generic name") << "Sans Serif" << 0.85;
    QTest::newRow("Qt's other generic name") << "Serif" << 0.35;
    QTest::newRow("comma") << "Typarium, Comma" << 0.45;
    QTest::newRow("quotes") << "Typarium \"Quoted\"" << 0.95;
    QTest::newRow("plain") << "Typarium Beta" << 0.70;
}

void TestLiteralFamilyNames::draws_the_family_in_its_own_face() {
    QFETCH(QString, family);
    QFETCH(double, advance);
    SHOWN_TEST_WINDOW(literal_families);
    choose_entry(w.font_select, entry_of(w.font_select, family));
    verify_caption(w.font_select, family);
    QVERIFY2(qAbs(glyph_advance_in_em(w.text_label->font()) - advance) < 0.03,
             qPrintable(QFontInfo(w.text_label->font()).family()));
    // Also when reached with the arrow keys, at another size.
    choose_entry(w.font_size_select, entry_of(w.font_size_select, "40"));
    QTest::keyClick(&w.root, Qt::Key_Down);
    QTest::keyClick(&w.root, Qt::Key_Up);
    QCOMPARE(w.font_family->get(), family);
    QCOMPARE(w.text_label->font().pointSize(), 40);
    QVERIFY(qAbs(glyph_advance_in_em(w.text_label->font()) - advance) < 0.03);
}

void TestLiteralFamilyNames::gives_qt_each_file_once_however_often_redrawn_data() {
    QTest::addColumn<QString>("family");
    QTest::newRow("brackets") << "Typarium [Bracket]";
    QTest::newRow("Qt's generic name") << "Sans Serif";
    QTest::newRow("comma") << "Typarium, Comma";
}

void TestLiteralFamilyNames::gives_qt_each_file_once_however_often_redrawn() {
    QFETCH(QString, family);
    SHOWN_TEST_WINDOW(literal_families);
    choose_entry(w.font_select, entry_of(w.font_select, family));
    const qsizetype registrations = font_registrations();
    const qsizetype families_known = QFontDatabase::families().size();
    for (int redraw = 0; redraw < 300; ++redraw)
        choose_entry(w.font_size_select, redraw % 52);
    QCOMPARE(font_registrations(), registrations);
    QCOMPARE(QFontDatabase::families().size(), families_known);
    QCOMPARE(w.font_family->get(), family);
}

// fontconfig lists each named instance of a variable font as a font of its own, and Qt adds
// every instance of a font it is given: given once per file, the instances cost their number,
// not its square.
void TestLiteralFamilyNames::gives_qt_a_variable_font_once_for_all_its_instances() {
    const QString family = "Typarium [Variable]";
    TestWindow test({"Typarium Sans", family});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    const qsizetype registrations = font_registrations();
    choose_entry(w.font_select, entry_of(w.font_select, family));
    verify_caption(w.font_select, family);
    // variable.ttf and variable-italic.ttf, 100 named instances each.
    QCOMPARE(font_registrations() - registrations, 2);
    QVERIFY2(qAbs(glyph_advance_in_em(w.text_label->font()) - 0.25) < 0.03,
             qPrintable(QFontInfo(w.text_label->font()).family()));
}

// fontconfig is shown the fixture fonts and those with such names before Qt reads them.
int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!use_private_fontconfig(home.path(), {FIXTURE_FONTS "/installed", FIXTURE_FONTS "/literal",
                                              FIXTURE_FONTS "/variable"}))
        return 1;

    QApplication app(argc, argv);
    TestLiteralFamilyNames test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_literal_family_names.moc"
