// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "support/test_window.h"

#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

namespace {

// Presses the window's controls as a user does and checks the colours that come out in pixels,
// rather than the style sheets behind them. Grabbed images are reduced to a background and a text
// colour, which the tests compare with the colours expected at the start, in dark mode and in
// light mode. The title bar tests instead replace the window's platform callback with a recorder
// and check which looks were asked for, and of which native window. The application's style and
// button colour are set once, before any window is built, because the expected light colours
// depend on them.
const QStringList fixture_families{"Typarium Alpha", "Typarium Beta"};
// In dark mode gray20 is expected behind the window and the sample, and gray30 behind the boxed
// controls.
const QColor gray20(0x33, 0x33, 0x33);
const QColor gray30(0x4d, 0x4d, 0x4d);
const QColor white(Qt::white);
const QColor black(Qt::black);
// Given to the application as its button colour, unlike any other colour of its palette, so
// the light window background shows where it came from.
const QColor system_button_face(0xc8, 0xd0, 0xd8);

struct Drawn {
    QColor background; // the colour of most pixels
    QColor text;       // the colour of most other pixels
};

// What a control draws, inside its border.
Drawn drawn(QWidget* widget) {
    // Colours are counted over the grabbed image, leaving out 3 pixels on each side so that the
    // border has no vote. With 900 pixels of gray30, 80 of white and 12 of a blend from smoothed
    // glyph edges, the background is gray30 and the text white.
    const QImage image = widget->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x)
            ++counts[image.pixel(x, y) & 0xffffff];
    }
    QList<std::pair<int, QRgb>> ranked;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ranked.append({it.value(), it.key()});
    // Sorts by count first, then by colour value, so equal counts give the same answer whatever
    // order the hash is walked in.
    std::sort(ranked.begin(), ranked.end(), std::greater<>());
    // value() gives a zero pair past the end of the list, so a control drawn in a single colour
    // reports black as its text.
    return {QColor(ranked.value(0).second), QColor(ranked.value(1).second)};
}

// What a widget draws of its own, without its children.
QColor own_background(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_RGB32);
    // Magenta is none of the expected colours, so a widget that paints no background of its own
    // fails the comparison instead of passing by chance.
    image.fill(Qt::magenta);
    // Naming only DrawWindowBackground drops DrawChildren from the default flags, which keeps a
    // child over the centre out of the sampled pixel.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image.pixelColor(image.rect().center());
}

// The controls that share one background and one text colour after a switch. The rows' labels and
// buttons are found by type, so each is the first such child of its frame.
QList<QWidget*> boxed_controls(MainWindow& w) {
    return {w.text_entry,
            w.color_button,
            w.mode_button,
            w.font_select,
            w.font_size_select,
            w.copy_font_button,
            w.rgb_frame->findChild<QLabel*>(),
            w.rgb_frame->findChild<QPushButton*>(),
            w.hex_frame->findChild<QLabel*>(),
            w.hex_frame->findChild<QPushButton*>()};
}

} // namespace

class TestAppearance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void starts_in_the_toolkit_look();
    void presses_alternate_dark_and_light_data();
    void presses_alternate_dark_and_light();
    void every_switch_resets_the_sample_color_only();
    void entry_selection_stays_readable_in_dark_mode();
    void title_bar_follows_the_mode_data();
    void title_bar_follows_the_mode();
    void title_bar_asked_again_after_qt_reset_it_data();
    void title_bar_asked_again_after_qt_reset_it();
};

// Runs once before the other tests. The palette is read after the style is set, so only its button
// colour differs from what the application then uses.
void TestAppearance::initTestCase() {
    QApplication::setStyle("Fusion");
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, system_button_face);
    QApplication::setPalette(palette);
}

void TestAppearance::starts_in_the_toolkit_look() {
    SHOWN_TEST_WINDOW(fixture_families);
    // Nothing but the sample colour, the rows and the footer is restyled at start.
    for (QWidget* control : boxed_controls(w)) {
        // Labels are passed over because the rows' labels are styled from the start; the colour
        // check below covers one of them.
        if (!qobject_cast<QLabel*>(control))
            QVERIFY2(control->styleSheet().isEmpty(), qPrintable(control->objectName()));
    }
    QCOMPARE(w.root.styleSheet(), QString());
    QCOMPARE(drawn(w.text_label).text, black);
    QCOMPARE(drawn(w.rgb_frame->findChild<QLabel*>()).background, white);
    QCOMPARE(drawn(w.footer_label).background, white);
    QCOMPARE(own_background(w.rgb_frame), white);
    QCOMPARE(w.mode_button->text(), "Dark Mode");
}

void TestAppearance::presses_alternate_dark_and_light_data() {
    QTest::addColumn<int>("presses");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("control");
    QTest::addColumn<QColor>("text");
    // Even counts are expected to give the light colours, not the starting look: after two presses
    // the controls are white with black text on a window of the system's button colour.
    QTest::newRow("first press: dark") << 1 << gray20 << gray30 << white;
    QTest::newRow("second press: light") << 2 << system_button_face << white << black;
    QTest::newRow("third press: dark again") << 3 << gray20 << gray30 << white;
}

void TestAppearance::presses_alternate_dark_and_light() {
    QFETCH(int, presses);
    QFETCH(QColor, window);
    QFETCH(QColor, control);
    QFETCH(QColor, text);
    SHOWN_TEST_WINDOW(fixture_families);
    // Gives the entry text to draw, without which its second most common colour would not be a
    // text colour. The key releases also carry the text to the sample.
    QTest::keyClicks(w.text_entry, "Hello");
    // Taken before any press, since the footer must keep the text colour it started with in both
    // modes.
    const Drawn footer_at_start = drawn(w.footer_label);
    for (int i = 0; i < presses; ++i)
        QTest::mouseClick(w.mode_button, Qt::LeftButton);
    QCOMPARE(w.dark_mode, presses % 2 == 1);

    QCOMPARE(own_background(&w.root), window);
    QCOMPARE(drawn(w.text_label).background, window);
    QCOMPARE(drawn(w.text_label).text, text);
    for (QWidget* boxed : boxed_controls(w)) {
        const Drawn colors = drawn(boxed);
        QVERIFY2(colors.background == control, qPrintable(boxed->objectName()));
        QVERIFY2(colors.text == text, qPrintable(boxed->objectName()));
    }
    QCOMPARE(own_background(w.rgb_frame), white);
    QCOMPARE(own_background(w.hex_frame), white);
    const Drawn footer = drawn(w.footer_label);
    QCOMPARE(footer.background, white);
    QCOMPARE(footer.text, footer_at_start.text);
    // The button keeps the same caption in both modes.
    QCOMPARE(w.mode_button->text(), "Dark Mode");
}

void TestAppearance::every_switch_resets_the_sample_color_only() {
    SHOWN_TEST_WINDOW(fixture_families);
    QTest::mouseClick(w.mode_button, Qt::LeftButton); // dark
    // The test window's picker answers with this value when the colour button is pressed.
    test.next_pick = "#ff8000";
    QTest::mouseClick(w.color_button, Qt::LeftButton);
    QCOMPARE(drawn(w.text_label).text, QColor(0xff, 0x80, 0x00));
    QCOMPARE(drawn(w.text_label).background, gray20);

    QTest::mouseClick(w.mode_button, Qt::LeftButton); // light
    // The switch puts the sample back to the mode's own text colour, while both code rows still
    // show the picked one: #ff8000 is 255, 128, 0.
    QCOMPARE(drawn(w.text_label).text, black);
    QCOMPARE(w.color_rgb->get(), "RGB (255, 128, 0) - CSS, JavaScript");
    QCOMPARE(w.color_hex->get(), "Hex #ff8000 - CSS, HTML");
    QCOMPARE(drawn(w.rgb_frame->findChild<QLabel*>()).background, white);
}

void TestAppearance::entry_selection_stays_readable_in_dark_mode() {
    SHOWN_TEST_WINDOW(fixture_families);
    QTest::mouseClick(w.mode_button, Qt::LeftButton);
    w.text_entry->setFocus();
    // The text is long so that the selection, once everything is selected, covers more pixels than
    // the entry's bare background and ranks first in drawn().
    QTest::keyClicks(w.text_entry, "Hello world, Hello world");
    w.text_entry->selectAll();
    const Drawn selected = drawn(w.text_entry);
    // The selection is neither the entry's background nor the text colour, and its text
    // differs from it.
    QVERIFY(selected.background != gray30);
    QVERIFY(selected.background != white);
    QVERIFY(selected.text != selected.background);
    w.text_entry->deselect();
    // Moves the cursor to the end without marking, so the entry is drawn with no selection and
    // gray30 must rank first again.
    w.text_entry->end(false);
    QCOMPARE(drawn(w.text_entry).background, gray30);
}

namespace {

// Every look the window asked of its title bar, in order, and whether each was asked of the
// window's own native window.
struct TitleBarRecord {
    explicit TitleBarRecord(MainWindow& window) {
        // The callback writes through this record's address, so a copy of the record would not
        // receive later looks.
        window.platform.title_bar = [this, &window](QWindow& asked_of, bool dark) {
            looks << dark;
            // Compared with the window's handle at the time of the call, so a native window made
            // anew still counts as its own. One mismatch keeps the flag false for good.
            all_of_the_window &= &asked_of == window.root.windowHandle();
        };
    }
    QList<bool> looks;
    bool all_of_the_window = true;
};

} // namespace

void TestAppearance::title_bar_follows_the_mode_data() {
    QTest::addColumn<int>("presses_before_shown");
    QTest::newRow("window created in the light mode") << 0;
    QTest::newRow("window created in the dark mode") << 1;
    QTest::newRow("window created in the light mode again") << 2;
}

void TestAppearance::title_bar_follows_the_mode() {
    QFETCH(int, presses_before_shown);
    TestWindow test(fixture_families);
    MainWindow& w = test.window;
    // Installed before the window is shown, so that the request made at its creation is recorded
    // too.
    const TitleBarRecord title_bar(w);
    for (int i = 0; i < presses_before_shown; ++i)
        w.mode_button->click();
    QVERIFY(title_bar.looks.isEmpty()); // no frame yet: its creation asks
    QVERIFY(test.show());
    bool dark = presses_before_shown % 2 == 1;
    // The creation and each press ask at least once, and only for the look of the mode the
    // window is in then (the window system may have the window ask again).
    qsizetype seen = 0;
    // Step 0 checks the creation, steps 1 and 2 a press each. With one press before showing, the
    // looks expected are dark, light, dark.
    for (int press = 0; press <= 2; ++press) {
        if (press > 0) {
            QTest::mouseClick(w.mode_button, Qt::LeftButton);
            dark = !dark;
        }
        // Only the requests added since the previous step are checked, as earlier ones were right
        // for another mode.
        const QList<bool> asked = title_bar.looks.mid(seen);
        QVERIFY2(!asked.isEmpty(), qPrintable(QString("nothing asked at step %1").arg(press)));
        QVERIFY2(!asked.contains(!dark), qPrintable(QString("wrong look at step %1").arg(press)));
        seen = title_bar.looks.size();
    }
    QVERIFY(title_bar.all_of_the_window);
}

namespace {
enum class FrameReset { palette, theme, native_window };
}

void TestAppearance::title_bar_asked_again_after_qt_reset_it_data() {
    QTest::addColumn<FrameReset>("reset");
    QTest::newRow("the application's palette changed") << FrameReset::palette;
    QTest::newRow("the system's theme changed") << FrameReset::theme;
    QTest::newRow("the native window made again") << FrameReset::native_window;
}

void TestAppearance::title_bar_asked_again_after_qt_reset_it() {
    QFETCH(FrameReset, reset);
    TestWindow test(fixture_families);
    MainWindow& w = test.window;
    TitleBarRecord title_bar(w);
    QVERIFY(test.show());
    QTest::mouseClick(w.mode_button, Qt::LeftButton);
    // Drops the requests from showing and from the press, so that what is recorded next can only
    // come after the reset.
    title_bar.looks.clear();

    const QPalette palette = QApplication::palette();
    switch (reset) {
    case FrameReset::palette: {
        QPalette changed = palette;
        changed.setColor(QPalette::Window, Qt::darkRed);
        QApplication::setPalette(changed);
        break;
    }
    case FrameReset::theme: {
        // As Qt delivers a theme change to each window.
        QEvent theme_change(QEvent::ThemeChange);
        QApplication::sendEvent(w.root.windowHandle(), &theme_change);
        break;
    }
    case FrameReset::native_window:
        // Changing the flags hides a shown window, so it has to be shown again before a frame can
        // be asked for.
        w.root.setWindowFlags(w.root.windowFlags() | Qt::WindowStaysOnTopHint);
        w.root.show();
        break;
    }
    // Waits with events running, as the request may come only once the change has been delivered.
    QTRY_VERIFY(!title_bar.looks.isEmpty());
    // The palette belongs to the whole application, so it is put back for later tests. Events are
    // then processed so that requests caused by this second change are checked as well.
    QApplication::setPalette(palette);
    QCoreApplication::processEvents();
    QVERIFY2(!title_bar.looks.contains(false), "asked for a light title bar in dark mode");
    QVERIFY(title_bar.all_of_the_window);
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
