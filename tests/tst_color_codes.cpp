// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "appearance/widget_colors.h"
#include "support/test_window.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {
const QStringList fixture_families{"Typarium Alpha", "Typarium Beta",
                                   QString::fromUtf8("Typarium Ünïcødé")};

// Pending style changes are applied first, since until then the label's palette may not hold the
// colour it will be drawn in.
QColor drawn_text_color(QLabel* label) {
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText);
}

QString clipboard_text() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

// Compared in full with both the tooltip and the button's description, so the program's wording
// must match it exactly.
const QString clipboard_in_use = "The clipboard is in use by another program; nothing was copied.";
} // namespace

class TestColorCodes : public QObject {
    Q_OBJECT
private slots:
    void picked_color_colors_sample_and_fills_lines();
    void cancel_changes_nothing();
    void copy_buttons_copy_what_they_show_at_the_click();
    void refused_copy_is_said_at_the_button_data();
    void refused_copy_is_said_at_the_button();
};

// How colour texts become lines is tst_color_lines' table; this checks that a pick reaches
// the sample and both rows, in the letter case the picker gave.
void TestColorCodes::picked_color_colors_sample_and_fills_lines() {
    const QString picked = "#FF8000";
    SHOWN_TEST_WINDOW(fixture_families);
    test.next_pick = picked;
    QTest::mouseClick(w.color_button, Qt::LeftButton);
    QCOMPARE(test.picker_calls, 1);
    QCOMPARE(drawn_text_color(w.text_label), QColor::fromString(picked));
    QCOMPARE(w.rgb_frame->findChild<QLabel*>()->text(), "RGB (255, 128, 0) - CSS, JavaScript");
    QCOMPARE(w.hex_frame->findChild<QLabel*>()->text(), "Hex #FF8000 - CSS, HTML");
}

void TestColorCodes::cancel_changes_nothing() {
    SHOWN_TEST_WINDOW(fixture_families);
    // A first pick moves the colour off the starting black, so a cancel that reset it would show.
    test.next_pick = "#ff8000";
    QTest::mouseClick(w.color_button, Qt::LeftButton);

    // With no value set, the picker answers as if cancelled; the count of 2 below proves it was
    // still asked.
    test.next_pick.reset();
    QTest::mouseClick(w.color_button, Qt::LeftButton);
    QCOMPARE(test.picker_calls, 2);
    QCOMPARE(drawn_text_color(w.text_label), QColor(0xff, 0x80, 0x00));
    QCOMPARE(w.color_rgb->get(), "RGB (255, 128, 0) - CSS, JavaScript");
    QCOMPARE(w.color_hex->get(), "Hex #ff8000 - CSS, HTML");
}

void TestColorCodes::copy_buttons_copy_what_they_show_at_the_click() {
    SHOWN_TEST_WINDOW(fixture_families);
    auto* copy_rgb = w.rgb_frame->findChild<QPushButton*>();
    auto* copy_hex = w.hex_frame->findChild<QPushButton*>();

    QTest::mouseClick(copy_rgb, Qt::LeftButton);
    // Nothing has been picked yet, so the rows still hold their starting black.
    QCOMPARE(clipboard_text(), "RGB (0, 0, 0) - CSS, JavaScript");
    QTest::mouseClick(copy_hex, Qt::LeftButton);
    QCOMPARE(clipboard_text(), "Hex #000000 - CSS, HTML");
    // "Arial" is not installed here; its name is copied all the same.
    QTest::mouseClick(w.copy_font_button, Qt::LeftButton);
    QCOMPARE(clipboard_text(), "Arial");

    // Entry 1 is "Typarium Beta"; Down, sent to the window rather than the list, steps on to entry
    // 2, the name with non-ASCII letters.
    choose_entry(w.font_select, 1);
    QTest::keyClick(&w.root, Qt::Key_Down);
    QTest::mouseClick(w.copy_font_button, Qt::LeftButton);
    QCOMPARE(clipboard_text(), QString::fromUtf8("Typarium Ünïcødé"));

    // Mixed case on purpose: 0A, 14 and Fe give 10, 20 and 254, while the hex line must keep the
    // letters as picked.
    test.next_pick = "#0A14Fe";
    QTest::mouseClick(w.color_button, Qt::LeftButton);
    // The rows copy the lines, whatever colour the sample has by then.
    set_text_color(w.text_label, Qt::green);
    QTest::mouseClick(copy_rgb, Qt::LeftButton);
    QCOMPARE(clipboard_text(), "RGB (10, 20, 254) - CSS, JavaScript");
    QTest::mouseClick(copy_hex, Qt::LeftButton);
    QCOMPARE(clipboard_text(), "Hex #0A14Fe - CSS, HTML");
}

// The first column is the object name the test finds the button by, the second the text its press
// must offer.
void TestColorCodes::refused_copy_is_said_at_the_button_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("copied");
    QTest::newRow("Copy Font Name") << "copy_font_button"
                                    << "Arial";
    QTest::newRow("Copy (RGB line)") << "rgb_frame_copy_button"
                                     << "RGB (0, 0, 0) - CSS, JavaScript";
    QTest::newRow("Copy (hex line)") << "hex_frame_copy_button"
                                     << "Hex #000000 - CSS, HTML";
}

// Another program can hold the clipboard open (on Windows); the press that was refused says
// so at the button, and the next press tries again.
void TestColorCodes::refused_copy_is_said_at_the_button() {
    QFETCH(QString, button);
    QFETCH(QString, copied);
    TestWindow test(fixture_families);
    MainWindow& w = test.window;
    QStringList offered;
    bool clipboard_free = false;
    // Captured by reference, so setting clipboard_free later changes the answer of this same
    // function, and offered records refused attempts too.
    w.platform.copy_text = [&](const QString& text) {
        offered << text;
        return clipboard_free;
    };
    QVERIFY(test.show());
    auto* pressed = w.root.findChild<QPushButton*>(button);
    QVERIFY(pressed);
    // Read before the first press, because a refusal replaces it and a successful copy must bring
    // it back.
    const QString own_description = description_of(pressed);

    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(offered, QStringList{copied});
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), clipboard_in_use);
    QCOMPARE(description_of(pressed), clipboard_in_use);

    clipboard_free = true;
    QTest::mouseClick(pressed, Qt::LeftButton);
    // Two equal entries show that the second press really tried again.
    QCOMPARE(offered, (QStringList{copied, copied}));
    QVERIFY(!QToolTip::isVisible());
    QCOMPARE(description_of(pressed), own_description);
}

QTEST_MAIN(TestColorCodes)
#include "tst_color_codes.moc"
