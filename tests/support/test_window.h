// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// A main window over a family list and a colour picker that the test controls.

#include "app/main_window.h"
#include "controls/bound_combo_box.h"
#include "controls/caption_reading.h"
#include "controls/text_variable.h"
#include "support/drawn_pixels.h"
#include "support/widget_input.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QToolTip>

struct TestWindow {
    explicit TestWindow(QStringList installed = {})
        : families((quiet_offscreen_platform_warnings(), std::move(installed)))
        , window(Platform{[this] { return families; },
                          [this](QWidget*) {
                              ++picker_calls;
                              return next_pick;
                          }}) {}

    // Shows the window and makes it the active one, so focus and key events behave as for
    // a user.
    bool show() {
        window.root.show();
        window.root.activateWindow();
        return QTest::qWaitForWindowActive(&window.root);
    }

    QStringList families;             // what the "system" reports right now
    std::optional<QString> next_pick; // what the colour picker answers; nothing = cancel
    int picker_calls = 0;
    MainWindow window;
};

// Opens a test function with `test`, a TestWindow over the families given (none when none
// are), and `w`, its window, shown and active; the test function fails where it is not.
#define SHOWN_TEST_WINDOW(...)                                                                     \
    TestWindow test{__VA_ARGS__};                                                                  \
    MainWindow& w = test.window;                                                                   \
    QVERIFY(test.show())

// Chooses entry `index` of a drop-down as a user does: open the menu, move to the entry,
// press Return.
inline void choose_entry(BoundComboBox* box, int index) {
    box->showPopup();
    QAbstractItemView* menu = box->view();
    menu->setCurrentIndex(box->model()->index(index, 0));
    QTest::keyClick(menu, Qt::Key_Return);
}

// Opens the menu of `box` as a click does, with no row highlighted (a highlighted row is
// drawn in other colours): the menu once it shows, or null where it does not within 5 s.
inline QAbstractItemView* open_menu(BoundComboBox* box) {
    box->showPopup();
    QAbstractItemView* menu = box->view();
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
        return nullptr;
    menu->setCurrentIndex({});
    return menu;
}

inline int entry_of(BoundComboBox* box, const QString& text) {
    return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Checks that `box` shows `caption`: screen readers read it (the box's name on AT-SPI, its
// value on UI Automation; see controls/caption_reading.h), and what is drawn where the caption
// goes is as wide as the caption drawn in the box's font, cut with an ellipsis to its room.
inline void verify_caption(BoundComboBox* box, const QString& caption) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    QVERIFY(face);
    QCOMPARE(face->text(caption_is_name ? QAccessible::Name : QAccessible::Value), caption);
#ifdef Q_OS_WIN
    // The Windows styles shade the caption's room from side to side, so what is drawn there
    // is not told from its background by the row's last pixel.
    return;
#endif
    const QRect area = box->caption_area();
    QImage expected(area.size() * box->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    expected.setDevicePixelRatio(box->devicePixelRatioF());
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.setFont(box->font());
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(), area.size()), Qt::AlignLeft | Qt::AlignVCenter,
                         box->fontMetrics().elidedText(caption, Qt::ElideRight, area.width()));
    }
    const int drawn = drawn_width(box->grab(area).toImage());
    QVERIFY2(qAbs(drawn - drawn_width(expected)) <= 1,
             qPrintable(QStringLiteral("%1 pixels drawn where \"%2\" takes %3")
                            .arg(drawn)
                            .arg(caption)
                            .arg(drawn_width(expected))));
}

// The tooltip a user gets on resting the mouse on `control`.
inline QString tooltip_of(QWidget* control) {
    const QPoint centre = control->rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, control->mapToGlobal(centre));
    QApplication::sendEvent(control, &event);
    return QToolTip::text();
}

inline QString description_of(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
}

// Shows `text` in the sample as typing does: the entry's text reaches the sample at a key
// release in the entry.
inline void show_text(MainWindow& window, const QString& text) {
    window.text_entry->setFocus();
    window.text_entry->setText(text);
    QTest::keyClick(window.text_entry, Qt::Key_End);
    QCOMPARE(window.text_label->text(), text);
}

// The body of a test of the sample's description among the families `installed`: chooses the
// family of the data column "family", shows the text of "text", and checks that the sample's
// tooltip and accessible description both read "expected".
inline void check_sample_description(const QStringList& installed) {
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    SHOWN_TEST_WINDOW(installed);
    choose_entry(w.font_select, entry_of(w.font_select, family));
    verify_caption(w.font_select, family);
    show_text(w, text);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tooltip_of(w.text_label), expected);
    QCOMPARE(description_of(w.text_label), expected);
}

// Every fixture glyph is a box as wide as its family's advance, in thousandths of the em.
inline double glyph_advance_in_em(const QFont& font) {
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(QString(10, u'a')) / 10 / QFontInfo(font).pixelSize();
}
