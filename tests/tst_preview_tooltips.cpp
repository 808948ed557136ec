// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/font_families.h"
#include "support/test_window.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

namespace {

// The fixture families. Each draws printable ASCII and "ÜüÏïØøÉéÅå", nothing else: no
// combining marks, no "ß" or "€", no emoji. "Typarium Symbols" draws no Latin letter.
const QStringList installed{"Typarium Sans", "Typarium Alpha", "Typarium Beta", "Typarium Ünïcødé",
                            "Typarium Symbols"};

// The three widgets expected to carry one and the same contrast sentence. The two colour lines
// have no member of their own here, so findChild reaches them as the first QLabel below their
// frame; another label put before them would be picked up instead.
QList<QWidget*> color_controls(const MainWindow& window) {
    return {window.rgb_frame->findChild<QLabel*>(), window.hex_frame->findChild<QLabel*>(),
            window.color_button};
}

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once per row.
// Expected texts are whole sentences, so a change of wording in the window has to be made here
// too.
class TestPreviewTooltips : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before every test function and data row. The tooltip belongs to the whole application,
    // so one left by the previous row is told to go before the next is asked for.
    void init() { QToolTip::hideText(); }
    void names_the_characters_the_family_lacks_data();
    void names_the_characters_the_family_lacks();
    void names_the_family_drawn_for_one_not_installed();
    void follows_the_family_chosen_since();
    void tells_the_contrast_on_the_background_shown_now_data();
    void tells_the_contrast_on_the_background_shown_now();
    void explained_controls_keep_their_kind();
};

void TestPreviewTooltips::initTestCase() {
    // Known colours for the window and the button face, unlike those of the dark mode.
    QPalette palette = QApplication::palette();
    // A QColor made from one number ignores the alpha byte, so 0xe0e0e0 is opaque although its top
    // byte is zero.
    palette.setColor(QPalette::Window, QColor(0xe0e0e0));
    palette.setColor(QPalette::Button, QColor(0xd4d0c8));
    // Has to happen before a window is built, since the contrast rows below name these two colours
    // in their expected texts.
    QApplication::setPalette(palette);
}

void TestPreviewTooltips::names_the_characters_the_family_lacks_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString sans = "Typarium Sans";
    const QString all = "Typarium Sans has every character shown.";
    QTest::newRow("every character") << sans << "Zebra crossing" << all;
    QTest::newRow("precomposed letters") << "Typarium Ünïcødé"
                                         << "Ünïcødé ÅÉ"
                                         << "Typarium Ünïcødé has every character shown.";
    // Distinct characters are S t r a ß e , : 5 €, which makes 10; the second "Straße" and the
    // spaces add none. The missing ones are listed in the order they first appear.
    QTest::newRow("some missing, each counted once")
        << sans << "Straße, Straße: 5 €"
        << "Typarium Sans lacks 2 of the 10 characters shown: ß €. They are drawn in other fonts.";
    // A single missing character switches the ending to the singular, "It is drawn in another
    // font".
    QTest::newRow("one missing") << sans << "aßa"
                                 << "Typarium Sans lacks 1 of the 2 characters shown: ß. It is "
                                    "drawn in another font.";
    QTest::newRow("spaces and control characters are no characters")
        << sans << "a\tb\u00a0c\u200b \u2003" << all;
    // Two distinct characters: e with U+0301, typed twice, and the bare e. The pair is reported as
    // lacking although the family draws the precomposed é, so the text must not be composed before
    // it is looked up.
    QTest::newRow("letter with a combining mark counts once, apart from the bare letter")
        << sans << "e\u0301e\u0301 e"
        << "Typarium Sans lacks 1 of the 2 characters shown: e\u0301. It is drawn in another font.";
    // U+FE0E and U+200D are absent from the fixtures too, yet the letters they follow still count
    // as drawn.
    QTest::newRow("variation selector and joiner need no glyph")
        << sans << "a\ufe0e a\u200db" << all;
    // The thumb and its skin tone are two code points but one character to the reader. With o and
    // k that makes 3, the repeat not counted.
    QTest::newRow("emoji with skin tone counts once")
        << sans << "👍🏽👍🏽 ok"
        << "Typarium Sans lacks 1 of the 3 characters shown: 👍🏽. It is drawn in another "
           "font.";
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString man = QStringLiteral("\U0001F468");
    // Five code points joined by U+200D count as one character. The man alone is counted apart,
    // although the sequence starts with him: sequence, x and man make 3, of which x is present.
    QTest::newRow("emoji joiner sequence counts once")
        << sans << family + " x " + man
        << "Typarium Sans lacks 2 of the 3 characters shown: " + family + " " + man +
               ". They are drawn in other fonts.";
}

void TestPreviewTooltips::names_the_characters_the_family_lacks() {
    check_sample_description(installed);
}

void TestPreviewTooltips::names_the_family_drawn_for_one_not_installed() {
    SHOWN_TEST_WINDOW(installed);
    // The start caption "Arial" is no fixture family; the system draws another in its place.
    // Among the fixture families where the tests show fontconfig nothing else; under Wine,
    // Wine's own fonts are installed as well.
    const QString substitute = closest_installed_family("Arial");
    // The first call returns the lister, the second runs it.
    const QStringList listed = system_font_families()();
    QVERIFY2(listed.contains(substitute),
             qPrintable(substitute + QStringLiteral(" is not among ") + listed.join(", ")));
    QVERIFY(substitute != "Arial");
    // QFontInfo gives the family the font system settled on, where QFont::family() would give the
    // one asked for.
    QCOMPARE(QFontInfo(w.text_label->font()).family(), substitute);
    const QString expected =
        QStringLiteral("Arial is not installed here; the sample is drawn in %1.").arg(substitute);
    QCOMPARE(tooltip_of(w.text_label), expected);
    QCOMPARE(description_of(w.text_label), expected);
}

void TestPreviewTooltips::follows_the_family_chosen_since() {
    SHOWN_TEST_WINDOW(installed);
    show_text(w, "Hi");
    // Just the start is compared, because the rest of the sentence names whichever family stands
    // in for Arial.
    QVERIFY(description_of(w.text_label).startsWith("Arial is not installed"));
    choose_entry(w.font_select, entry_of(w.font_select, "Typarium Beta"));
    QCOMPARE(description_of(w.text_label), "Typarium Beta has every character shown.");
    QTest::keyClick(&w.root, Qt::Key_Down); // the next family: "Typarium Ünïcødé"
    QTest::keyClick(&w.root, Qt::Key_Down); // "Typarium Symbols"
    // Makes sure both key presses landed before the texts are judged.
    QCOMPARE(w.font_family->get(), "Typarium Symbols");
    QCOMPARE(tooltip_of(w.text_label), "Typarium Symbols lacks 2 of the 2 characters shown: H i. "
                                       "They are drawn in other fonts.");
    // Only the text changes now, so the description must follow it without a new choice of family.
    // ß comes before H as typed, not by code point.
    show_text(w, "ßH");
    QCOMPARE(description_of(w.text_label), "Typarium Symbols lacks 2 of the 2 characters shown: "
                                           "ß H. They are drawn in other fonts.");
}

// A row presses the mode button, picks a colour, then presses the button again, in that order.
// Ratios are cut to one decimal, not rounded: #777777 on #e0e0e0 comes to about 3.39 and reads
// 3.3. Cutting keeps a ratio just short of a limit such as 4.5 from being shown as reaching it.
void TestPreviewTooltips::tells_the_contrast_on_the_background_shown_now_data() {
    QTest::addColumn<int>("presses_before");
    QTest::addColumn<QString>("picked"); // empty: none
    QTest::addColumn<int>("presses_after");
    QTest::addColumn<QString>("expected");
    // The window background is #e0e0e0 at start, the button face #d4d0c8 (initTestCase).
    QTest::newRow("start") << 0 << QString() << 0
                           << "Contrast 15.9:1 against #e0e0e0: enough for body text (AAA).";
    QTest::newRow("start, picked")
        << 0 << "#777777" << 0
        << "Contrast 3.3:1 against #e0e0e0: enough for large text (AA), too little for body text.";
    // Dark Mode draws the sample white while the lines keep naming the chosen colour.
    const QString white = "The sample is drawn in #ffffff now. ";
    QTest::newRow("dark") << 1 << QString() << 0
                          << white + "Contrast 12.6:1 against #333333: enough for body text (AAA).";
    QTest::newRow("dark, picked")
        << 1 << "#999999" << 0
        << "Contrast 4.4:1 against #333333: enough for large text (AA), too little for body text.";
    QTest::newRow("dark, picked too dark")
        << 1 << "#777777" << 0 << "Contrast 2.8:1 against #333333: too little for any text.";
    // Two presses do not lead back to the start: the background is now the button face, so black
    // falls from 15.9 to 13.6.
    QTest::newRow("light: the button face")
        << 2 << QString() << 0 << "Contrast 13.6:1 against #d4d0c8: enough for body text (AAA).";
    QTest::newRow("light, picked")
        << 2 << "#595959" << 0
        << "Contrast 4.5:1 against #d4d0c8: enough for body text (AA), too little for AAA.";
    // The chosen colour and the drawn one agree, so the sentence about the drawn colour is left
    // out.
    QTest::newRow("dark, picked the mode's white")
        << 1 << "#ffffff" << 0 << "Contrast 12.6:1 against #333333: enough for body text (AAA).";
    QTest::newRow("picked, then dark: the mode's white")
        << 0 << "#777777" << 1
        << white + "Contrast 12.6:1 against #333333: enough for body text (AAA).";
    // The mode's black replaces the picked grey in the sample, and since the two differ the drawn
    // colour is named. In the "light" row above black is also the chosen colour, so nothing is
    // added.
    QTest::newRow("picked, then dark and light: the mode's black")
        << 0 << "#777777" << 2
        << "The sample is drawn in #000000 now. Contrast 13.6:1 against #d4d0c8: enough for body "
           "text (AAA).";
}

void TestPreviewTooltips::tells_the_contrast_on_the_background_shown_now() {
    QFETCH(int, presses_before);
    QFETCH(QString, picked);
    QFETCH(int, presses_after);
    QFETCH(QString, expected);
    SHOWN_TEST_WINDOW(installed);
    for (int press = 0; press < presses_before; ++press)
        w.mode_button->click();
    if (!picked.isEmpty()) {
        // Set before the click, which asks the test's picker for its answer.
        test.next_pick = picked;
        w.color_button->click();
        QCOMPARE(test.picker_calls, 1);
    }
    for (int press = 0; press < presses_after; ++press)
        w.mode_button->click();
    for (QWidget* control : color_controls(w)) {
        QCOMPARE(tooltip_of(control), expected);
        QCOMPARE(description_of(control), expected);
    }
}

void TestPreviewTooltips::explained_controls_keep_their_kind() {
    SHOWN_TEST_WINDOW(installed);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(w.color_button);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), "Choose Color");
    QAccessibleActionInterface* actions = button->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Pressed the way a screen reader would. Qt's button may carry this out a moment later, so the
    // next line waits for the count instead of comparing at once.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(test.picker_calls, 1);

    QAccessibleInterface* sample = QAccessible::queryAccessibleInterface(w.text_label);
    QCOMPARE(sample->role(), QAccessible::StaticText);
    // The name stays a fixed label; what the font does with the text belongs in the description.
    QCOMPARE(sample->text(QAccessible::Name), "Sample Text");
    QLabel* rgb_line = w.rgb_frame->findChild<QLabel*>();
    QCOMPARE(QAccessible::queryAccessibleInterface(rgb_line)->text(QAccessible::Name),
             "RGB (0, 0, 0) - CSS, JavaScript");
    // Controls given no explanation keep Qt's own interface and description.
    QCOMPARE(description_of(w.copy_font_button), QString());
}

QTEST_MAIN(TestPreviewTooltips)
#include "tst_preview_tooltips.moc"
