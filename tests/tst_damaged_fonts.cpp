// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// A font whose "g" FreeType fails to render ("Typarium Damaged", from the fixture generator):
// Qt 6.4 crashes drawing that glyph, so it must never be drawn in that face.

#include "controls/sample_label.h"
#include "faces/clean_face.h"
#include "faces/drawable_family.h"
#include "platform/face_check.h"
#include "support/test_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString damaged = QStringLiteral("Typarium Damaged");

void type_into(QLineEdit* entry, const QString& text) {
    entry->setFocus();
    QTest::keyClicks(entry, text);
}

} // namespace

class TestDamagedFonts : public QObject {
    Q_OBJECT
private slots:
    void the_check_finds_the_glyph_that_fails_data();
    void the_check_finds_the_glyph_that_fails();
    void the_sample_avoids_the_face_where_it_fails_data();
    void the_sample_avoids_the_face_where_it_fails();
    void the_menu_draws_the_family_in_the_interface_font();
    void a_kept_drawing_is_made_again_for_another_character();
};

void TestDamagedFonts::the_check_finds_the_glyph_that_fails_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("pixel_size");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("clean");
    // Qt renders at the size times the device pixel ratio (QT_SCALE_FACTOR), and draws glyphs
    // above 64 device pixels as outlines.
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (const double size : {11.0, 13.3, 33.0, 79.0}) {
            const QByteArray at =
                " at " + QByteArray::number(size) + " px, ratio " + QByteArray::number(ratio);
            QTest::newRow("the damaged glyph" + at) << damaged << size << ratio << "g" << false;
            QTest::newRow("a text with it" + at)
                << damaged << size << ratio << "Sample going" << false;
            QTest::newRow("a text without it" + at)
                << damaged << size << ratio << "Sample Text" << true;
            QTest::newRow("the same letter, a sound face" + at)
                << "Typarium Alpha" << size << ratio << "going" << true;
        }
    }
    QTest::newRow("a character the face lacks") << damaged << 33.0 << 1.0 << "\u4e2d" << true;
    QTest::newRow("no text") << damaged << 33.0 << 1.0 << "" << true;
}

void TestDamagedFonts::the_check_finds_the_glyph_that_fails() {
    QFETCH(QString, family);
    QFETCH(double, pixel_size);
    QFETCH(double, ratio);
    QFETCH(QString, text);
    QFETCH(bool, clean);
    QCOMPARE(draws_cleanly(family, pixel_size, ratio, text), clean);
    // Asked again, the remembered verdict is the same.
    QCOMPARE(draws_cleanly(family, pixel_size, ratio, text), clean);
}

void TestDamagedFonts::the_sample_avoids_the_face_where_it_fails_data() {
    QTest::addColumn<int>("size_entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("own_face");
    for (const int size : {0, 17, 51}) { // 8, 25 and 59 points
        const QByteArray at = " at entry " + QByteArray::number(size);
        QTest::newRow("with the damaged letter" + at) << size << "going" << false;
        QTest::newRow("without it" + at) << size << "Sample Text" << true;
    }
}

void TestDamagedFonts::the_sample_avoids_the_face_where_it_fails() {
    QFETCH(int, size_entry);
    QFETCH(QString, text);
    QFETCH(bool, own_face);
    TestWindow test({"Typarium Alpha", damaged});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    choose_entry(w.font_size_select, size_entry);
    choose_entry(w.font_select, entry_of(w.font_select, damaged));
    type_into(w.text_entry, text);
    QCOMPARE(w.text_label->text(), text);

    auto* sample = qobject_cast<SampleLabel*>(w.text_label);
    QVERIFY(sample);
    const QString drawn_family = QFontInfo(sample->drawn_font()).family();
    if (own_face) {
        QCOMPARE(drawn_family, damaged);
    } else {
        // Another installed face, one that passes for the text.
        QVERIFY(drawn_family != damaged);
        QVERIFY(family_installed(drawn_family));
        QVERIFY(face_draws_cleanly(sample->drawn_font(), text, sample->devicePixelRatioF()));
    }
    QCOMPARE(sample->drawn_font().pointSize(), w.font_size->get().toInt());
    // Drawn for real, twice: on screen and into an image.
    w.text_label->repaint();
    verify_drawn_text(sample, sample->rect(), sample->drawn_font(), sample->shown_text());
    // The family is still the one chosen: named in the font, the caption and the copy.
    QCOMPARE(w.text_label->font().family(), damaged);
    verify_caption(w.font_select, damaged);
    QTest::mouseClick(w.copy_font_button, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), damaged);
}

void TestDamagedFonts::the_menu_draws_the_family_in_the_interface_font() {
    // An interface font unlike the damaged face.
    QApplication::setFont(QFont("Typarium Beta", 11));
    TestWindow test({"Typarium Alpha", damaged});
    QVERIFY(test.show());
    BoundComboBox* box = test.window.font_select;
    QAbstractItemView* menu = open_menu(box);
    QVERIFY(menu);
    menu->viewport()->repaint();

    QFont face = menu->font();
    face.setFamilies({damaged});
    QCOMPARE(QFontInfo(face).family(), damaged); // the face is there, and not used
    const int in_interface_font = QFontMetrics(menu->font()).boundingRect(damaged).width();
    const int in_own_face = QFontMetrics(face).boundingRect(damaged).width();
    QVERIFY2(qAbs(in_own_face - in_interface_font) > 8, "fixture faces too alike to tell");
    const int drawn = drawn_text_width(menu, entry_of(box, damaged));
    QVERIFY2(
        qAbs(drawn - in_interface_font) <= 3,
        qPrintable(QStringLiteral("drew %1 px, expected %2").arg(drawn).arg(in_interface_font)));
    // The sound face next to it is still drawn in its own face.
    QFont alpha = menu->font();
    alpha.setFamilies({"Typarium Alpha"});
    const int alpha_width = QFontMetrics(alpha).boundingRect("Typarium Alpha").width();
    QVERIFY(qAbs(drawn_text_width(menu, 0) - alpha_width) <= 3);
}

void TestDamagedFonts::a_kept_drawing_is_made_again_for_another_character() {
    ShownFaces shown;
    QFont font;
    font.setFamilies({damaged});
    font.setPixelSize(29);
    QVERIFY(!shown.drawing(font, u"Sample", 1.0).own_face_refused);
    // The same characters again, in another order and number: kept.
    QVERIFY(!shown.drawing(font, u"elpmaSSample", 1.0).own_face_refused);
    QCOMPARE(shown.made(), quint64(1));
    // One more character, the damaged glyph: made again, and the face refused.
    QVERIFY(shown.drawing(font, u"Sample g", 1.0).own_face_refused);
    // Back without it: the face is drawn in again.
    QVERIFY(!shown.drawing(font, u"Sample", 1.0).own_face_refused);
    // Another ratio or size is another drawing.
    QVERIFY(shown.drawing(font, u"Sample g", 2.0).own_face_refused);
    font.setPixelSize(31);
    QVERIFY(!shown.drawing(font, u"Sample", 2.0).own_face_refused);
    QCOMPARE(shown.made(), quint64(5));
}

QTEST_MAIN(TestDamagedFonts)
#include "tst_damaged_fonts.moc"
