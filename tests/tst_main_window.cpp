// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/bound_combo_box.h"
#include "support/test_window.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QWheelEvent>

namespace {
// Drives the main window with synthetic keys, wheel events and menu choices, and checks captions,
// the sample's font and text, geometry, pixels and accessible texts. Each test builds its own
// window over a given family list, so widgets are not shared between tests; SHOWN_TEST_WINDOW
// supplies the harness as test and its window as w. A family can be picked in the menu or reached
// by stepping, so the checks compare the bound value, the caption and the font really drawn, which
// could disagree. Alpha stands at indexes 1 and 4 of the list, and stepping tests depend on that
// repeat.
const QStringList fixture_families{"Typarium Sans",  "Typarium Alpha", "Typarium Beta",
                                   "Typarium Gamma", "Typarium Alpha", "Typarium Symbols"};

// Returns a marker text when the widget has no accessible interface, so a comparison fails with a
// readable message instead of the helper dereferencing a null pointer.
QString accessible(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(kind) : QStringLiteral("<no interface>");
}
} // namespace

// Qt Test runs the private slots in the order declared, and runs a slot once for each row its
// _data partner adds. Rename such a pair together, or the QFETCH calls find no data.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void starts_with_its_initial_texts();
    void lists_families_as_reported_and_52_sizes();
    void lays_out_the_column_and_the_bottom_row();
    void keeps_its_size_when_the_sample_grows();
    void choosing_entries_redraws_the_sample();
    void arrow_keys_step_the_family_data();
    void arrow_keys_step_the_family();
    void a_step_repaints_the_caption();
    void arrow_keys_work_whichever_control_has_focus_data();
    void arrow_keys_work_whichever_control_has_focus();
    void arrow_keys_do_nothing_for_an_unreported_family();
    void drop_down_moves_on_from_the_family_shown_data();
    void drop_down_moves_on_from_the_family_shown();
    void reaches_a_family_installed_after_start();
    void key_release_copies_entry_text_data();
    void key_release_copies_entry_text();
    void entry_text_shows_only_after_a_key_release();
    void shows_typed_markup_literally();
    void exposes_visible_texts_to_assistive_technology();
    void tab_moves_top_to_bottom();
};

void TestMainWindow::starts_with_its_initial_texts() {
    TestWindow test(fixture_families);
    MainWindow& w = test.window;
    QCOMPARE(w.root.windowTitle(), "Typarium");
    QCOMPARE(w.root.size(), QSize(600, 400));
    QCOMPARE(w.dark_mode, false);
    // "Arial" is not installed here and no entry equals it; the caption reads it anyway.
    verify_caption(w.font_select, "Arial");
    // -1 means that no entry is current, so the caption checked above cannot come from the combo
    // box's current item.
    QCOMPARE(w.font_select->currentIndex(), -1);
    verify_caption(w.font_size_select, "25");
    QCOMPARE(w.text_entry->text(), "");
    QCOMPARE(w.text_label->text(), "Sample Text");
#ifndef Q_OS_WIN
    // No fixture font is "Arial": the sample is drawn in the family the system itself puts
    // in its place (on Windows, GDI's substitution, which has no command to ask).
    QProcess fc_match;
    // The format prints the first family name alone, without a newline, so the output can be
    // compared as it is. If fc-match cannot be started, waitForFinished() returns false and the
    // test fails rather than skips.
    fc_match.start("fc-match", {"--format", "%{family[0]}", "Arial"});
    QVERIFY(fc_match.waitForFinished());
    const QString system_choice = QString::fromUtf8(fc_match.readAllStandardOutput());
    QVERIFY(!system_choice.isEmpty());
    // QFontInfo reports the family the font system matched; font().family() would just return the
    // name asked for.
    QCOMPARE(QFontInfo(w.text_label->font()).family(), system_choice);
#endif
    QCOMPARE(w.text_label->font().pointSize(), 25);
    // Widgets are normally polished when first shown. Nothing is shown in this test, so the label
    // is polished by hand before its palette is read.
    w.text_label->ensurePolished();
    QCOMPARE(w.text_label->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(w.color_button->text(), "Choose Color");
    QCOMPARE(w.copy_font_button->text(), "Copy Font Name");
    QCOMPARE(w.color_rgb->get(), "RGB (0, 0, 0) - CSS, JavaScript");
    QCOMPARE(w.color_hex->get(), "Hex #000000 - CSS, HTML");
    QCOMPARE(w.rgb_frame->findChild<QLabel*>()->text(), "RGB (0, 0, 0) - CSS, JavaScript");
    QCOMPARE(w.hex_frame->findChild<QLabel*>()->text(), "Hex #000000 - CSS, HTML");
    QCOMPARE(w.mode_button->text(), "Dark Mode");
    QVERIFY(w.footer_label->text().contains("the Typarium authors"));
    QCOMPARE(w.footer_label->text(), w.footer_text->get());
}

void TestMainWindow::lists_families_as_reported_and_52_sizes() {
    TestWindow test(fixture_families);
    QStringList entries;
    for (int i = 0; i < test.window.font_select->count(); ++i)
        entries << test.window.font_select->itemText(i);
    // Compared as a whole list, so order and repeats count: the menu keeps both entries for Alpha,
    // although stepping treats them as one stop.
    QCOMPARE(entries, fixture_families);

    BoundComboBox* sizes = test.window.font_size_select;
    // Sizes 8 to 59 inclusive make 59 - 8 + 1 = 52 entries, with entry i holding 8 + i.
    QCOMPARE(sizes->count(), 52);
    QCOMPARE(sizes->itemText(0), "8");
    QCOMPARE(sizes->itemText(51), "59");
}

void TestMainWindow::lays_out_the_column_and_the_bottom_row() {
    SHOWN_TEST_WINDOW(fixture_families);
    const QList<QWidget*> column{w.font_select,  w.font_size_select, w.text_entry, w.text_label,
                                 w.color_button, w.copy_font_button, w.rgb_frame,  w.hex_frame};
    // Entry i is the margin above and below column[i]. The gap between neighbours is the sum of
    // both margins, not the larger one: 10 + 10 = 20 between controls, 10 + 2 = 12 before
    // rgb_frame and 2 + 2 = 4 between the two frames.
    const QList<int> margins{10, 10, 10, 10, 10, 10, 2, 2};
    int expected_top = margins.first();
    for (int i = 0; i < column.size(); ++i) {
        const QRect box = column[i]->geometry();
        QCOMPARE(box.top(), expected_top);
        // 300 is half the window's width of 600. The tolerance of 1 absorbs the rounding of
        // center() when a box's width is even.
        QVERIFY2(qAbs(box.center().x() - 300) <= 1, qPrintable(column[i]->objectName()));
        QCOMPARE(box.size(), column[i]->sizeHint());
        // QRect::bottom() is top + height - 1, so 1 is added to reach the first row below the box.
        // The checks of the bottom row correct bottom() and right() in the same way.
        if (i + 1 < column.size())
            expected_top = box.bottom() + 1 + margins[i] + margins[i + 1];
    }
    const QRect mode = w.mode_button->geometry();
    QCOMPARE(mode.left(), 10);
    QCOMPARE(mode.bottom() + 1, 400 - 10);
    const QRect footer = w.footer_label->geometry();
    QCOMPARE(footer.left(), mode.right() + 1 + 10 + 145);
    QCOMPARE(footer.bottom() + 1, 400 - 10);
    QCOMPARE(w.footer_label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

void TestMainWindow::keeps_its_size_when_the_sample_grows() {
    TestWindow test(fixture_families);
    QVERIFY(test.show());
    test.window.text_entry->setFocus();
    // Typed with key events because the sample takes over the entry's text on a key release;
    // setText() alone would leave the sample short.
    QTest::keyClicks(test.window.text_entry, QString(200, 'W'));
    choose_entry(test.window.font_size_select, 51);
    // The sample now wants more room than the window has; a layout that could resize the
    // window would do so when its pending layout request is handled.
    QVERIFY(test.window.text_label->sizeHint().width() > 600);
    // Delivers the pending layout requests of all widgets at once, so the size checks below do not
    // depend on when the event loop gets to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(test.window.text_label->text(), QString(200, 'W'));
    QCOMPARE(test.window.root.size(), QSize(600, 400));
    // A QLayout with its default size constraint would raise the window's minimum size to fit its
    // contents. A minimum of zero shows that this has not happened.
    QCOMPARE(test.window.root.minimumSize(), QSize(0, 0));
}

void TestMainWindow::choosing_entries_redraws_the_sample() {
    SHOWN_TEST_WINDOW(fixture_families);

    // The family is chosen first and the size second, and both are checked after the second
    // choice: changing one must not reset the other.
    choose_entry(w.font_select, 2);
    QCOMPARE(w.font_family->get(), "Typarium Beta");
    verify_caption(w.font_select, "Typarium Beta");
    QCOMPARE(QFontInfo(w.text_label->font()).family(), "Typarium Beta");
    QCOMPARE(w.text_label->font().pointSize(), 25);

    choose_entry(w.font_size_select, entry_of(w.font_size_select, "40"));
    QCOMPARE(w.font_size->get(), "40");
    verify_caption(w.font_size_select, "40");
    QCOMPARE(w.text_label->font().pointSize(), 40);
    QCOMPARE(QFontInfo(w.text_label->font()).family(), "Typarium Beta");
    verify_caption(w.font_select, "Typarium Beta");
    QCOMPARE(w.text_label->text(), "Sample Text");
}

void TestMainWindow::arrow_keys_step_the_family_data() {
    // Which family a step leads to is the stepping logic's own test; here what the window
    // adds: the caption, the family drawn and the size kept.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("down") << "Typarium Beta" << int(Qt::Key_Down) << "Typarium Gamma";
    // "Typarium Alpha" is reported again after "Typarium Gamma": one stop only.
    QTest::newRow("down past a name reported before")
        << "Typarium Gamma" << int(Qt::Key_Down) << "Typarium Symbols";
    QTest::newRow("up on the first wraps to the last")
        << "Typarium Sans" << int(Qt::Key_Up) << "Typarium Symbols";
}

void TestMainWindow::arrow_keys_step_the_family() {
    QFETCH(QString, chosen);
    QFETCH(int, key);
    QFETCH(QString, expected);
    SHOWN_TEST_WINDOW(fixture_families);
    choose_entry(w.font_size_select, entry_of(w.font_size_select, "12"));
    // For the row starting at Gamma this picks index 3. Index 4 repeats Alpha from index 1, so
    // Down has to pass it and land on Symbols at index 5.
    choose_entry(w.font_select, entry_of(w.font_select, chosen));

    // Sent to the top-level window itself, so the step does not depend on which control has the
    // focus.
    QTest::keyClick(&w.root, Qt::Key(key));
    QCOMPARE(w.font_family->get(), expected);
    verify_caption(w.font_select, expected);
    QCOMPARE(QFontInfo(w.text_label->font()).family(), expected);
    // The size stays as chosen, in the caption and in the sample.
    verify_caption(w.font_size_select, "12");
    QCOMPARE(w.text_label->font().pointSize(), 12);
}

void TestMainWindow::a_step_repaints_the_caption() {
    // Read from the window's own pixels: a fresh grab() would paint the new caption even
    // where the box was never repainted.
#ifdef Q_OS_WIN
    QSKIP("Under Wine the window's pixels as grabbed are not what the box paints anew");
#endif
    SHOWN_TEST_WINDOW(fixture_families);
    BoundComboBox* box = w.font_select;
    choose_entry(box, 2); // Typarium Beta
    QVERIFY(test.show()); // active again once the menu has closed
    const QRect caption = box->caption_area();
    // The window has painted all there is to paint.
    QTRY_COMPARE(on_screen(box).copy(caption),
                 box->grab(caption).toImage().convertToFormat(QImage::Format_RGB32));
    // The reference picture is taken only after the window's pixels match a fresh rendering. Taken
    // earlier, a late first paint could pass for the repaint tested below.
    const QImage beta = on_screen(box);

    QTest::keyClick(&w.root, Qt::Key_Down);
    QCOMPARE(w.font_family->get(), "Typarium Gamma");
    // Painting happens later, from the event loop, so the comparison is retried until the pixels
    // change or the wait times out.
    QTRY_VERIFY(on_screen(box) != beta);
    // What changed is the caption: the text drawn grew as "Typarium Gamma" is wider.
    const QFontMetrics metrics = box->fontMetrics();
    const int wider = metrics.boundingRect("Typarium Gamma").width() -
                      metrics.boundingRect("Typarium Beta").width();
    QVERIFY(wider > 0);
    const int grown = drawn_width(on_screen(box).copy(caption)) - drawn_width(beta.copy(caption));
    QVERIFY2(qAbs(grown - wider) <= 1, qPrintable(QString::number(grown)));

    // Stepping back must restore the whole box pixel for pixel, so nothing besides the caption may
    // have been left changed.
    QTest::keyClick(&w.root, Qt::Key_Up);
    QCOMPARE(w.font_family->get(), "Typarium Beta");
    QTRY_COMPARE(on_screen(box), beta);
}

void TestMainWindow::arrow_keys_work_whichever_control_has_focus_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("family drop-down") << "font_select";
    QTest::newRow("size drop-down") << "font_size_select";
    QTest::newRow("entry") << "text_entry";
    QTest::newRow("colour button") << "color_button";
    QTest::newRow("mode button") << "mode_button";
    QTest::newRow("copy button of a row") << "rgb_frame_copy_button";
}

// The key goes to the focused control rather than to the window. Combo boxes and buttons have uses
// of their own for arrow keys, such as changing the entry or moving the focus, and the family step
// has to come before these.
void TestMainWindow::arrow_keys_work_whichever_control_has_focus() {
    QFETCH(QString, focused);
    SHOWN_TEST_WINDOW(fixture_families);
    choose_entry(w.font_select, 2); // Typarium Beta
    auto* control = w.root.findChild<QWidget*>(focused);
    QVERIFY(control);
    control->setFocus();
    // Focus arrives only once the window is active, which may take a few turns of the event loop.
    QTRY_COMPARE(QApplication::focusWidget(), control);

    QTest::keyClick(control, Qt::Key_Down);
    QCOMPARE(w.font_family->get(), "Typarium Gamma");
    // Two steps up from Gamma pass the starting family Beta and end at Alpha, so Up is tested
    // beyond merely undoing the Down.
    QTest::keyClick(control, Qt::Key_Up);
    QTest::keyClick(control, Qt::Key_Up);
    QCOMPARE(w.font_family->get(), "Typarium Alpha");
    // The size drop-down keeps its own value: Up and Down never reach it.
    QCOMPARE(w.font_size->get(), "25");
}

void TestMainWindow::arrow_keys_do_nothing_for_an_unreported_family() {
    // Two ways for "Arial" to be unreported: a list that lacks it, and a list with no families at
    // all.
    for (const QStringList& families : {fixture_families, QStringList{}}) {
        TestWindow test(families);
        MainWindow& w = test.window;
        QVERIFY(test.show());
        const QFont before = w.text_label->font();
        QTest::keyClick(&w.root, Qt::Key_Down);
        QTest::keyClick(&w.root, Qt::Key_Up);
        QCOMPARE(w.font_family->get(), "Arial");
        verify_caption(w.font_select, "Arial");
        QCOMPARE(w.text_label->font(), before);
        int shown_windows = 0; // a message box would be a second one
        // topLevelWidgets() also returns hidden widgets, such as popups created but not open, so
        // only the visible ones are counted.
        for (QWidget* top_level : QApplication::topLevelWidgets())
            shown_windows += top_level->isVisible() ? 1 : 0;
        QCOMPARE(shown_windows, 1);
        // The same keys do step once the caption names a listed family.
        if (!families.isEmpty()) {
            // Shows that the keys did reach the window above: from Sans at index 0, Down gives the
            // entry at index 1.
            choose_entry(w.font_select, 0);
            QTest::keyClick(&w.root, Qt::Key_Down);
            QCOMPARE(w.font_family->get(), families.at(1));
        }
    }
}

void TestMainWindow::drop_down_moves_on_from_the_family_shown_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mouse wheel down") << "wheel"
                                      << "Typarium Gamma";
    QTest::newRow("Page Down key on the closed box") << "page down"
                                                     << "Typarium Gamma";
    QTest::newRow("menu opens at the family shown") << "menu"
                                                    << "Typarium Beta";
}

// The menu picks index 0, then two steps bring the caption to Beta at index 2. A drop-down that
// still counted from the entry last picked would give Alpha for the wheel and Page Down, and Sans
// for the menu.
void TestMainWindow::drop_down_moves_on_from_the_family_shown() {
    QFETCH(QString, how);
    QFETCH(QString, expected);
    SHOWN_TEST_WINDOW(fixture_families);
    choose_entry(w.font_select, 0); // Typarium Sans
    QTest::keyClick(&w.root, Qt::Key_Down);
    QTest::keyClick(&w.root, Qt::Key_Down);
    verify_caption(w.font_select, "Typarium Beta");

    if (how == "wheel") {
        const QPointF centre = w.font_select->rect().center();
        // A vertical angle delta of -120 is one standard wheel notch towards the user, which moves
        // a combo box to its next entry.
        QWheelEvent wheel(centre, w.font_select->mapToGlobal(centre), {}, QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.font_select, &wheel);
    } else if (how == "page down") {
        w.font_select->setFocus();
        QTest::keyClick(w.font_select, Qt::Key_PageDown);
    } else {
        w.font_select->showPopup();
        // Return accepts whichever entry the opened list has as current, so the resulting family
        // tells where the menu opened.
        QTest::keyClick(w.font_select->view(), Qt::Key_Return);
    }
    QCOMPARE(w.font_family->get(), expected);
}

void TestMainWindow::reaches_a_family_installed_after_start() {
    SHOWN_TEST_WINDOW({"Typarium Alpha", "Typarium Beta"});
    choose_entry(w.font_select, 1);
    // Changes the listing behind the running window. From Beta, Down must now reach Gamma; a
    // listing read once at the start would wrap round to Alpha.
    test.families.append("Typarium Gamma");
    QTest::keyClick(&w.root, Qt::Key_Down);
    QCOMPARE(w.font_family->get(), "Typarium Gamma");
    QCOMPARE(QFontInfo(w.text_label->font()).family(), "Typarium Gamma");
    QCOMPARE(w.font_select->count(), 2); // the menu keeps the families it started with
    verify_caption(w.font_select, "Typarium Gamma");

    // An uninstalled current family stops the arrow keys, as any unreported one does.
    test.families.removeAll("Typarium Gamma");
    QTest::keyClick(&w.root, Qt::Key_Down);
    QCOMPARE(w.font_family->get(), "Typarium Gamma");
}

void TestMainWindow::key_release_copies_entry_text_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("shift alone") << int(Qt::Key_Shift);
    QTest::newRow("left arrow") << int(Qt::Key_Left);
    QTest::newRow("up arrow, which also steps the family") << int(Qt::Key_Up);
    QTest::newRow("a letter") << int(Qt::Key_X);
}

// Shift and Left leave the text as it is, yet the sample must still take it over: the trigger is
// the key release, not a change of text. The letter is added to "Quick", so the sample is compared
// with the entry and not with a fixed string.
void TestMainWindow::key_release_copies_entry_text() {
    QFETCH(int, key);
    SHOWN_TEST_WINDOW(fixture_families);
    choose_entry(w.font_select, 2);
    w.text_entry->setFocus();
    // Typed without key events, so the sample has not seen it yet.
    w.text_entry->setText("Quick");
    QCOMPARE(w.text_label->text(), "Sample Text");

    QTest::keyClick(w.text_entry, Qt::Key(key));
    QCOMPARE(w.text_label->text(), w.text_entry->text());
    QVERIFY(w.text_label->text().startsWith("Quick"));
    if (key == Qt::Key_Up)
        QCOMPARE(w.font_family->get(), "Typarium Alpha");
}

void TestMainWindow::entry_text_shows_only_after_a_key_release() {
    SHOWN_TEST_WINDOW(fixture_families);
    w.text_entry->setFocus();
    // Press and release are sent apart so that the state between them can be seen: the entry
    // already holds the letter while the sample still has its old text.
    QTest::keyPress(w.text_entry, Qt::Key_A);
    QCOMPARE(w.text_entry->text(), "a");
    QCOMPARE(w.text_label->text(), "Sample Text");
    QTest::keyRelease(w.text_entry, Qt::Key_A);
    QCOMPARE(w.text_label->text(), "a");

    // An emptied entry empties the sample as well; the initial "Sample Text" does not come back.
    QTest::keyClick(w.text_entry, Qt::Key_Backspace);
    QCOMPARE(w.text_label->text(), "");
}

void TestMainWindow::shows_typed_markup_literally() {
    SHOWN_TEST_WINDOW(fixture_families);
    w.text_entry->setFocus();
    const QString markup = "<b>bold</b> &amp; <img src=x>";
    QTest::keyClicks(w.text_entry, markup);
    QCOMPARE(w.text_label->text(), markup);
    // Drawn as typed: as wide as the whole text, brackets included.
    const QFontMetrics metrics(w.text_label->font());
    // text() returns the stored string even if the label renders it as rich text. Rendered that
    // way, the tags would vanish and the label would be narrower than the typed characters.
    QVERIFY(qAbs(w.text_label->sizeHint().width() - metrics.horizontalAdvance(markup)) <= 2);
}

void TestMainWindow::exposes_visible_texts_to_assistive_technology() {
    SHOWN_TEST_WINDOW(fixture_families);
    QCOMPARE(accessible(w.font_select, QAccessible::Value), "Arial");
    // What the platform's bridge reads is checked from outside by tests/atspi; here only
    // the texts behind it.
#ifdef Q_OS_WIN
    QCOMPARE(accessible(w.font_select, QAccessible::Name), "Font family");
#else
    // Here the caption is the accessible name and the purpose moves to the description, whereas on
    // Windows the name states the purpose. Value holds the caption on both.
    QCOMPARE(accessible(w.font_select, QAccessible::Name), "Arial");
    QCOMPARE(accessible(w.font_select, QAccessible::Description), "Font family");
#endif
    QCOMPARE(accessible(w.font_size_select, QAccessible::Value), "25");
    QCOMPARE(QAccessible::queryAccessibleInterface(w.font_select)->role(), QAccessible::ComboBox);
    choose_entry(w.font_select, 2);
    QTest::keyClick(&w.root, Qt::Key_Down);
    QCOMPARE(accessible(w.font_select, QAccessible::Value), "Typarium Gamma");

    w.text_entry->setFocus();
    QTest::keyClicks(w.text_entry, "Hello");
    QCOMPARE(accessible(w.text_entry, QAccessible::Value), "Hello");
    QCOMPARE(accessible(w.text_label, QAccessible::Name), "Hello");
    QCOMPARE(accessible(w.color_button, QAccessible::Name), "Choose Color");
    QCOMPARE(accessible(w.copy_font_button, QAccessible::Name), "Copy Font Name");
    QCOMPARE(accessible(w.mode_button, QAccessible::Name), "Dark Mode");
    QCOMPARE(accessible(w.footer_label, QAccessible::Name), w.footer_text->get());

    auto* rgb_copy = w.rgb_frame->findChild<QPushButton*>();
    auto* hex_copy = w.hex_frame->findChild<QPushButton*>();
    QCOMPARE(rgb_copy->text(), "Copy");
    QCOMPARE(hex_copy->text(), "Copy");
    // Both buttons read "Copy" on screen, so their accessible names have to tell which line each
    // one copies.
    QCOMPARE(accessible(rgb_copy, QAccessible::Name), "Copy RGB line");
    QCOMPARE(accessible(hex_copy, QAccessible::Name), "Copy hex line");
    QCOMPARE(accessible(w.rgb_frame->findChild<QLabel*>(), QAccessible::Name),
             "RGB (0, 0, 0) - CSS, JavaScript");
    QCOMPARE(accessible(w.hex_frame->findChild<QLabel*>(), QAccessible::Name),
             "Hex #000000 - CSS, HTML");
}

void TestMainWindow::tab_moves_top_to_bottom() {
    SHOWN_TEST_WINDOW(fixture_families);
    // Labels are absent because Tab passes over them; the two frames are represented by the copy
    // buttons inside them.
    const QList<QWidget*> order{w.font_select,
                                w.font_size_select,
                                w.text_entry,
                                w.color_button,
                                w.copy_font_button,
                                w.rgb_frame->findChild<QPushButton*>(),
                                w.hex_frame->findChild<QPushButton*>(),
                                w.mode_button};
    w.font_select->setFocus();
    // focusWidget() is null until the window is active, and the first Tab below is sent to
    // whatever it returns.
    QTRY_COMPARE(QApplication::focusWidget(), w.font_select);
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
}

// Widgets need a QApplication, which this macro creates in main(). The .moc file has to be
// included because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
