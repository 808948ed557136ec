// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Where the system's interface font is itself the damaged fixture font ("Typarium Damaged":
// its "g" and its "ŋ", which no other fixture font has, fail to render), drawn at the scale
// factor the test is run at. Qt 6.4 crashes on drawing such a glyph, so no text the program
// draws, the sample, its fallback, the entry or a tooltip, may be drawn in that face where it
// has one of them.

#include "app/application_setup.h"
#include "controls/long_text_entry.h"
#include "controls/sample_label.h"
#include "faces/clean_face.h"
#include "platform/face_check.h"
#include "support/test_window.h"

#include <QApplication>
#include <QFontInfo>
#include <QRawFont>
#include <QToolTip>

namespace {

const QString damaged = QStringLiteral("Typarium Damaged");
const QString only_damaged = QStringLiteral("\u014b");

QString printable_ascii() {
    QString text;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        text.append(QChar(c));
    return text;
}

// Checks each face `font` draws in, on its own, for the characters of `text` it has: none
// may fail, and none may be the damaged one.
void verify_every_face_passes(const QFont& font, const QString& text, qreal ratio) {
    QVERIFY(!font.families().isEmpty());
    for (const QString& family : font.families()) {
        QFont face(font);
        face.setFamilies({family});
        const QString drawn = QFontInfo(face).family();
        QVERIFY2(drawn != damaged, qPrintable(QStringLiteral("drawn in %1 for \"%2\" at %3 px")
                                                  .arg(drawn, text)
                                                  .arg(QRawFont::fromFont(face).pixelSize())));
        QVERIFY2(face_draws_cleanly(face, text, ratio), qPrintable(drawn));
    }
}

} // namespace

class TestDamagedInterface : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void the_sample_is_drawn_only_in_faces_that_pass_data();
    void the_sample_is_drawn_only_in_faces_that_pass();
    void the_entry_is_drawn_only_in_faces_that_pass_data();
    void the_entry_is_drawn_only_in_faces_that_pass();
    void a_name_with_a_letter_only_the_damaged_face_has();
};

void TestDamagedInterface::initTestCase() {
    // What Qt would draw the interface in: the damaged face, whose "g" fails at its size.
    const QFont system_font = QApplication::font();
    QCOMPARE(QFontInfo(system_font).family(), damaged);
    const qreal ratio = qApp->devicePixelRatio();
    QVERIFY(!face_draws_cleanly(system_font, u"g", ratio));

    prepare_application();
    const QFont interface_font = QApplication::font();
    QVERIFY(QFontInfo(interface_font).family() != damaged);
    QCOMPARE(QFontInfo(interface_font).pointSizeF(), QFontInfo(system_font).pointSizeF());
    verify_every_face_passes(interface_font, printable_ascii(), ratio);
}

void TestDamagedInterface::the_sample_is_drawn_only_in_faces_that_pass_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size_entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("drawn_text");
    QTest::addColumn<bool>("own_face");
    for (const int size : {0, 17, 51}) { // 8, 25 and 59 points
        const QByteArray at = " at entry " + QByteArray::number(size);
        QTest::newRow("the damaged family and its damaged letter" + at)
            << damaged << size << "going"
            << "going" << false;
        QTest::newRow("a sound family, a letter only the damaged face has" + at)
            << "Typarium Alpha" << size << "a" + only_damaged + "b"
            << "ab" << true;
        QTest::newRow("the damaged family, both letters" + at)
            << damaged << size << "g" + only_damaged + "g"
            << "gg" << false;
        QTest::newRow("a sound family, a sound text" + at) << "Typarium Alpha" << size << "going"
                                                           << "going" << true;
    }
}

void TestDamagedInterface::the_sample_is_drawn_only_in_faces_that_pass() {
    QFETCH(QString, family);
    QFETCH(int, size_entry);
    QFETCH(QString, text);
    QFETCH(QString, drawn_text);
    QFETCH(bool, own_face);
    TestWindow test({"Typarium Alpha", "Typarium Beta", damaged});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    choose_entry(w.font_size_select, size_entry);
    choose_entry(w.font_select, entry_of(w.font_select, family));
    show_text(w, text);
    QCOMPARE(w.text_label->text(), text);

    SampleLabel* sample = w.text_label;
    const qreal ratio = sample->devicePixelRatioF();
    QCOMPARE(sample->shown_text(), drawn_text);
    verify_every_face_passes(sample->drawn_font(), drawn_text, ratio);
    QCOMPARE(QFontInfo(sample->drawn_font()).family() == family, own_face);
    // Drawn for real, and in the face the check let through.
    sample->repaint();
    verify_drawn_text(sample, sample->rect(), sample->drawn_font(), drawn_text);

    // The description names the face drawn in, and what was left out and why.
    const QString description = description_of(sample);
    if (!own_face) {
        QVERIFY2(description.contains(QFontInfo(sample->drawn_font()).family() + u'.'),
                 qPrintable(description));
    }
    const bool left_out = drawn_text != text;
    QCOMPARE(description.contains(QStringLiteral("U+014B")), left_out);
    QCOMPARE(description.contains(QStringLiteral("cannot be drawn safely")), left_out);
    // The tooltip too is drawn only in faces that pass for it.
    const QString tooltip = tooltip_of(sample);
    QVERIFY(!tooltip.isEmpty());
    verify_every_face_passes(QToolTip::font(), tooltip, ratio);
    QToolTip::hideText();
}

void TestDamagedInterface::the_entry_is_drawn_only_in_faces_that_pass_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("merging");
    QTest::newRow("the damaged letter") << "going" << true;
    QTest::newRow("a letter only the damaged face has") << "a" + only_damaged << false;
}

void TestDamagedInterface::the_entry_is_drawn_only_in_faces_that_pass() {
    QFETCH(QString, text);
    QFETCH(bool, merging);
    TestWindow test({"Typarium Alpha", damaged});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    w.text_entry->setFocus();
    w.text_entry->insert(text); // as typed; QTest types Latin-1 only
    QCOMPARE(w.text_entry->text(), text);
    const QFont font = qobject_cast<LongTextEntry*>(w.text_entry)->drawn_font();
    verify_every_face_passes(font, text, w.text_entry->devicePixelRatioF());
    // Where only the damaged face has a character, Qt is kept from falling back to it.
    QCOMPARE(font.styleStrategy() & QFont::NoFontMerging, merging ? 0 : QFont::NoFontMerging);
    // Without the focus the entry draws no text cursor, which blinks: only the text is drawn.
    w.text_entry->clearFocus();
    w.text_entry->repaint();
    verify_drawn_text(w.text_entry, w.text_entry->rect().adjusted(4, 4, -4, -4), font, text);
}

void TestDamagedInterface::a_name_with_a_letter_only_the_damaged_face_has() {
    // Listed but not installed: its name reaches the menu's row and the sample's tooltip.
    const QString family = "Typarium Fake " + only_damaged;
    TestWindow test({"Typarium Alpha", family});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    const qreal ratio = w.text_label->devicePixelRatioF();

    BoundComboBox* box = w.font_select;
    box->showPopup();
    QAbstractItemView* menu = box->view();
    QTRY_VERIFY(menu->isVisible());
    menu->setCurrentIndex({});
    menu->viewport()->repaint();
    // In device pixels, nearer the name without the letter than with it (measured only).
    const qreal drawn = drawn_text_width(menu, entry_of(box, family)) / ratio;
    const QFontMetricsF metrics(menu->font());
    const qreal without = metrics.boundingRect("Typarium Fake ").width();
    const qreal with = metrics.boundingRect(family).width();
    QVERIFY2(qAbs(drawn - without) < qAbs(drawn - with),
             qPrintable(QStringLiteral("drew %1 px: %2 without the letter, %3 with it")
                            .arg(drawn)
                            .arg(without)
                            .arg(with)));
    box->hidePopup();

    choose_entry(box, entry_of(box, family));
    const QString tooltip = tooltip_of(w.text_label);
    QVERIFY2(tooltip.contains("Typarium Fake U+014B") && !tooltip.contains(only_damaged),
             qPrintable(tooltip));
    verify_every_face_passes(QToolTip::font(), tooltip, ratio);
    QToolTip::hideText();
}

QTEST_MAIN(TestDamagedInterface)
#include "tst_damaged_interface.moc"
