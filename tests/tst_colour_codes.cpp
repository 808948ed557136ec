/*
 * Drives the main window through its colour button and copy buttons and checks what the sample,
 * the two colour rows and the clipboard then hold. A test sets next_pick to the answer the picker
 * shall give, clicks, and compares; an empty next_pick stands for a cancelled picker. Accepted
 * colours must reach the sample and both lines together, while cancelled or malformed ones must
 * leave all three alone. Windows are built anew for each test run, but the clipboard is shared, so
 * the order of the copy steps matters.
 */
#include "appearance/widget_colours.h"
#include "test_window.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {
const QStringList fixture_families{"Typarium Alpha", "Typarium Beta",
                                   QString::fromUtf8("Typarium Ünïcødé")};

// The palette may not be final until the style has been applied, so the label is polished before
// its colour is read.
QColor drawn_text_colour(QLabel* label) {
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText);
}

QString clipboard_text() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}
} // namespace

class TestColourCodes : public QObject {
    Q_OBJECT
private slots:
    void picked_colour_colours_sample_and_fills_lines_data();
    void picked_colour_colours_sample_and_fills_lines();
    void cancel_changes_nothing();
    void malformed_colour_text_changes_nothing();
    void copy_buttons_copy_what_they_show_at_the_click();
};

// The first two rows differ only in letter case: the same RGB line, but a hex line that repeats
// the picked text as it came. The third picks the colour the window already starts with.
void TestColourCodes::picked_colour_colours_sample_and_fills_lines_data() {
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<QString>("hex");
    QTest::newRow("ff, 80, 00") << "#ff8000"
                                << "RGB (255, 128, 0) - CSS, JavaScript"
                                << "Hex #ff8000 - CSS, HTML";
    QTest::newRow("upper case as the picker gave it") << "#FF8000"
                                                      << "RGB (255, 128, 0) - CSS, JavaScript"
                                                      << "Hex #FF8000 - CSS, HTML";
    QTest::newRow("black gives the start texts") << "#000000"
                                                 << "RGB (0, 0, 0) - CSS, JavaScript"
                                                 << "Hex #000000 - CSS, HTML";
}

void TestColourCodes::picked_colour_colours_sample_and_fills_lines() {
    QFETCH(QString, picked);
    QFETCH(QString, rgb);
    QFETCH(QString, hex);
    TestWindow test(fixture_families);
    MainWindow& w = test.window;
    QVERIFY(test.show());
    test.next_pick = picked;
    QTest::mouseClick(w.color_button, Qt::LeftButton);
    QCOMPARE(test.picker_calls, 1);
    // Compares colours, not texts, so the letter case of the pick plays no part here; the hex line
    // below is where it shows.
    QCOMPARE(drawn_text_colour(w.text_label), QColor::fromString(picked));
    QCOMPARE(w.rgb_frame->findChild<QLabel*>()->text(), rgb);
    QCOMPARE(w.hex_frame->findChild<QLabel*>()->text(), hex);
}

void TestColourCodes::cancel_changes_nothing() {
    TestWindow test(fixture_families);
    MainWindow& w = test.window;
    QVERIFY(test.show());
    // Leaves the start state first, so that a cancel falling back to black would be caught.
    test.next_pick = "#ff8000";
    QTest::mouseClick(w.color_button, Qt::LeftButton);

    test.next_pick.reset();
    QTest::mouseClick(w.color_button, Qt::LeftButton);
    // Two calls show that the second click did open the picker and that the unchanged colour is
    // the result of cancelling.
    QCOMPARE(test.picker_calls, 2);
    QCOMPARE(drawn_text_colour(w.text_label), QColor(0xff, 0x80, 0x00));
    QCOMPARE(w.color_rgb->get(), "RGB (255, 128, 0) - CSS, JavaScript");
    QCOMPARE(w.color_hex->get(), "Hex #ff8000 - CSS, HTML");
}

void TestColourCodes::malformed_colour_text_changes_nothing() {
    TestWindow test(fixture_families);
    MainWindow& w = test.window;
    QVERIFY(test.show());
    // One window takes all the texts in turn, so each must leave the black start state for the
    // next. The empty text is an answer that is malformed, unlike the cancel, which gives no
    // answer.
    for (const char* text : {"", "#", "#12", "#ff80zz", "#ff800000", "red"}) {
        test.next_pick = text;
        QTest::mouseClick(w.color_button, Qt::LeftButton);
        QCOMPARE(drawn_text_colour(w.text_label), QColor(Qt::black));
        QCOMPARE(w.color_rgb->get(), "RGB (0, 0, 0) - CSS, JavaScript");
        QCOMPARE(w.color_hex->get(), "Hex #000000 - CSS, HTML");
    }
}

void TestColourCodes::copy_buttons_copy_what_they_show_at_the_click() {
    TestWindow test(fixture_families);
    MainWindow& w = test.window;
    QVERIFY(test.show());
    // Fetched once and clicked again after the pick, so the rows must keep their buttons when
    // their texts change.
    auto* copy_rgb = w.rgb_frame->findChild<QPushButton*>();
    auto* copy_hex = w.hex_frame->findChild<QPushButton*>();

    QTest::mouseClick(copy_rgb, Qt::LeftButton);
    QCOMPARE(clipboard_text(), "RGB (0, 0, 0) - CSS, JavaScript");
    QTest::mouseClick(copy_hex, Qt::LeftButton);
    QCOMPARE(clipboard_text(), "Hex #000000 - CSS, HTML");
    // "Arial" is not installed here; its name is copied all the same.
    QTest::mouseClick(w.copy_font_button, Qt::LeftButton);
    QCOMPARE(clipboard_text(), "Arial");

    // Choosing entry 1 and then pressing Down in the window ends on the third family, so the copy
    // has to follow the keyboard too and keep the non-ASCII letters.
    choose_entry(w.font_select, 1);
    QTest::keyClick(&w.root, Qt::Key_Down);
    QTest::mouseClick(w.copy_font_button, Qt::LeftButton);
    QCOMPARE(clipboard_text(), QString::fromUtf8("Typarium Ünïcødé"));

    // 0A, 14 and Fe give 10, 20 and 254. The sample is then turned green behind the rows' back, so
    // a copy that read the label's colour would give another text.
    test.next_pick = "#0A14Fe";
    QTest::mouseClick(w.color_button, Qt::LeftButton);
    // The rows copy the lines, whatever colour the sample has by then.
    set_text_colour(w.text_label, Qt::green);
    QTest::mouseClick(copy_rgb, Qt::LeftButton);
    QCOMPARE(clipboard_text(), "RGB (10, 20, 254) - CSS, JavaScript");
    QTest::mouseClick(copy_hex, Qt::LeftButton);
    QCOMPARE(clipboard_text(), "Hex #0A14Fe - CSS, HTML");
}

// Widgets and the clipboard need a full QApplication, which this main creates before the tests
// run.
QTEST_MAIN(TestColourCodes)
#include "tst_colour_codes.moc"
