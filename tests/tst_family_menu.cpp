// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "support/test_window.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>

namespace {

// The fixture fonts: every glyph a box, each family with its own glyph width; "Typarium
// Symbols" draws no Latin letter.
const QStringList installed{"Typarium Sans", "Typarium Alpha", "Typarium Beta", "Typarium Gamma",
                            "Typarium Symbols"};

int expected_width(const QFont& font, const QString& text) {
    return QFontMetrics(font).boundingRect(text).width();
}

} // namespace

// Each test gives TestWindow its own list of families and works on the window's font_select box:
// it opens the list, then measures painted names, types into it or counts the rows that fit.
class TestFamilyMenu : public QObject {
    Q_OBJECT
private slots:
    void draws_each_family_in_its_own_face_data();
    void draws_each_family_in_its_own_face();
    void typing_jumps_to_the_next_family_in_reported_order();
    void shows_about_twenty_rows_and_scrolls();
};

void TestFamilyMenu::draws_each_family_in_its_own_face_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("own_face");
    QTest::newRow("narrow face") << "Typarium Alpha" << true;
    QTest::newRow("wide face") << "Typarium Gamma" << true;
    // The family's name is itself written in Latin letters, so its own face cannot show it and the
    // row must fall back to the interface font.
    QTest::newRow("no Latin letters: interface font") << "Typarium Symbols" << false;
}

void TestFamilyMenu::draws_each_family_in_its_own_face() {
    QFETCH(QString, family);
    QFETCH(bool, own_face);
    // An interface font unlike the faces drawn in their own face.
    QApplication::setFont(QFont("Typarium Beta", 11));
    TestWindow test(installed);
    QVERIFY(test.show());
    BoundComboBox* box = test.window.font_select;
    QAbstractItemView* menu = open_menu(box);
    QVERIFY(menu);

    const QFont interface_font = menu->font();
    QFont face = interface_font;
    // Only the family changes; size and style stay those of the menu, so the widths below differ
    // by face alone.
    face.setFamilies({family});
    const int drawn = drawn_text_width(menu, entry_of(box, family));
    const int in_own_face = expected_width(face, family);
    const int in_interface_font = expected_width(interface_font, family);
    // A drawn width must not fit both fonts. With widths more than 8 px apart, say 100 and 109,
    // the accepted ranges 97 to 103 and 106 to 112 cannot meet, so a pass tells which font was
    // used.
    if (own_face)
        QVERIFY2(qAbs(in_own_face - in_interface_font) > 8, "fixture faces too alike to tell");
    const int expected = own_face ? in_own_face : in_interface_font;
    QVERIFY2(qAbs(drawn - expected) <= 3,
             qPrintable(QStringLiteral("drew %1 px, expected %2").arg(drawn).arg(expected)));
}

void TestFamilyMenu::typing_jumps_to_the_next_family_in_reported_order() {
    const QStringList reported{"Typarium Gamma", "Typarium Alpha", "Typarium Beta",
                               "Typarium Alpha"};
    TestWindow test(reported);
    QVERIFY(test.show());
    BoundComboBox* box = test.window.font_select;
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    // The view gathers the keys into one search string. "typarium " fits all four entries and the
    // last letter singles out Beta, at row 2; typing in lower case shows that letter case is
    // ignored.
    QTest::keyClicks(box->view(), "typarium b");
    QCOMPARE(box->view()->currentIndex().row(), 2);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QCOMPARE(test.window.font_family->get(), "Typarium Beta");
    // Beta would sit at row 2 in a sorted list as well, so comparing all entries is what proves
    // that the reported order and the repeated Alpha are kept.
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    QCOMPARE(entries, reported);
}

void TestFamilyMenu::shows_about_twenty_rows_and_scrolls() {
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("Family %1").arg(i, 3, 10, QLatin1Char('0'));
    TestWindow test(many);
    QVERIFY(test.show());
    BoundComboBox* box = test.window.font_select;
    box->showPopup();
    QAbstractItemView* menu = box->view();
    QTRY_VERIFY(menu->isVisible());
    const int row_height = menu->visualRect(menu->model()->index(0, 0)).height();
    // Row 0 stands for all rows, and integer division drops a row cut off at the bottom.
    const int rows_shown = menu->viewport()->height() / row_height;
    QVERIFY2(rows_shown >= 18 && rows_shown <= 22, qPrintable(QString::number(rows_shown)));
    QVERIFY(menu->verticalScrollBar()->maximum() > 0);
}

QTEST_MAIN(TestFamilyMenu)
#include "tst_family_menu.moc"
