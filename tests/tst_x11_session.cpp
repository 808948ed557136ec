// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Runs in a real X session (Xvfb): key presses and clicks come from xdotool through the X
// server, and the clipboard is read by xclip, another program, as a user's paste would.

#include "colour_codes/color_picker.h"
#include "support/test_window.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDeadlineTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <memory>

namespace {

const QStringList fixture_families{"Typarium Alpha", "Typarium Beta", "Typarium Gamma",
                                   QString::fromUtf8("Typarium Ünïcødé")};

bool xdotool(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}

// Moves the pointer through the X server and waits until the server reports it there.
// (xdotool's own --sync waits for a motion event, which never comes when the pointer is
// already at the target.)
void move_pointer(QPoint target) {
    QVERIFY(xdotool({"mousemove", QString::number(target.x()), QString::number(target.y())}));
    QTRY_COMPARE(QCursor::pos(), target);
}

// Clicks through the X server; for a button, returns once the window has handled the click
// (a slow build may take a while), so whatever reads its effect next sees it.
void click(QWidget* widget) {
    std::optional<QSignalSpy> clicked;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        clicked.emplace(button, &QAbstractButton::clicked);
    move_pointer(widget->mapToGlobal(widget->rect().center()));
    QVERIFY(xdotool({"click", "1"}));
    if (clicked)
        QTRY_COMPARE_WITH_TIMEOUT(clicked->count(), 1, 10000);
}

// Runs `act` with the colour dialog once it is the active window. The dialog runs inside the
// click that opened it, so this is set up before that click and polls from the dialog's own
// event loop. Returns whether the dialog became active within 10 s.
std::shared_ptr<bool> once_dialog_is_active(const std::function<void(QWidget*)>& act) {
    auto reached = std::make_shared<bool>(false);
    auto* poll = new QTimer;
    const QDeadlineTimer deadline(10000);
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeWindow());
        if (!dialog && !deadline.hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        if (dialog) {
            *reached = true;
            act(dialog);
        }
    });
    poll->start(10);
    return reached;
}

// The clipboard as another program reads it; the window keeps serving the X selection
// request while xclip waits for the answer.
QByteArray pasted() {
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    if (!xclip.waitForStarted())
        return "<xclip did not start>";
    const QDeadlineTimer deadline(5000);
    while (xclip.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    return xclip.readAllStandardOutput();
}

// Another program takes the clipboard and offers `text`; xclip keeps serving it until some
// other program takes the clipboard over.
bool other_program_copies(const QByteArray& text) {
    QProcess xclip;
    xclip.start("xclip", {"-i", "-selection", "clipboard"});
    if (!xclip.waitForStarted())
        return false;
    xclip.write(text);
    xclip.closeWriteChannel();
    return xclip.waitForFinished(5000) && xclip.exitCode() == 0;
}

} // namespace

class TestX11Session : public QObject {
    Q_OBJECT
private slots:
    void arrow_keys_step_the_family_from_any_control_data();
    void arrow_keys_step_the_family_from_any_control();
    void an_open_family_menu_keeps_the_arrow_keys();
    void arrow_key_in_the_entry_steps_and_copies_the_text();
    void copies_reach_other_programs_byte_for_byte();
    void color_dialog_opens_titled_and_cancels();
    void color_dialog_pick_reaches_sample_and_lines();
};

void TestX11Session::arrow_keys_step_the_family_from_any_control_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("family drop-down") << "font_select";
    QTest::newRow("size drop-down") << "font_size_select";
    QTest::newRow("copy font button") << "copy_font_button";
}

void TestX11Session::arrow_keys_step_the_family_from_any_control() {
    QFETCH(QString, focused);
    SHOWN_TEST_WINDOW(fixture_families);
    choose_entry(w.font_select, 1); // Typarium Beta
    QWidget* control = w.root.findChild<QWidget*>(focused);
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);

    QVERIFY(xdotool({"key", "Down"}));
    QTRY_COMPARE(w.font_family->get(), "Typarium Gamma");
    QVERIFY(xdotool({"key", "Up", "Up"}));
    QTRY_COMPARE(w.font_family->get(), "Typarium Alpha");
    QVERIFY(xdotool({"key", "Up"})); // wraps round to the last
    QTRY_COMPARE(w.font_family->get(), QString::fromUtf8("Typarium Ünïcødé"));
    QCOMPARE(QFontInfo(w.text_label->font()).family(), QString::fromUtf8("Typarium Ünïcødé"));
    QCOMPARE(w.font_size->get(), "25");
}

void TestX11Session::an_open_family_menu_keeps_the_arrow_keys() {
    SHOWN_TEST_WINDOW(fixture_families);
    choose_entry(w.font_select, 0); // Typarium Alpha
    click(w.font_select);
    QTRY_VERIFY(w.font_select->view()->isVisible());

    QVERIFY(xdotool({"key", "Down", "Down"}));
    QTRY_COMPARE(w.font_select->view()->currentIndex().row(), 2);
    QCOMPARE(w.font_family->get(), "Typarium Alpha"); // moved within the menu only
    QVERIFY(xdotool({"key", "Return"}));
    QTRY_COMPARE(w.font_family->get(), "Typarium Gamma");
    QTRY_COMPARE(QFontInfo(w.text_label->font()).family(), "Typarium Gamma");
}

void TestX11Session::arrow_key_in_the_entry_steps_and_copies_the_text() {
    SHOWN_TEST_WINDOW(fixture_families);
    choose_entry(w.font_select, 0);
    click(w.text_entry);
    QTRY_COMPARE(QApplication::focusWidget(), w.text_entry);

    QVERIFY(xdotool({"type", "--delay", "20", "Hi <b>"}));
    QTRY_COMPARE(w.text_label->text(), "Hi <b>");
    w.text_entry->setText("changed without a key");
    QVERIFY(xdotool({"key", "Down"}));
    QTRY_COMPARE(w.font_family->get(), "Typarium Beta");
    QTRY_COMPARE(w.text_label->text(), "changed without a key"); // on the key's release
    QCOMPARE(w.text_entry->text(), "changed without a key");     // the entry ignored the key
}

void TestX11Session::copies_reach_other_programs_byte_for_byte() {
    SHOWN_TEST_WINDOW(fixture_families);

    click(w.copy_font_button);
    QCOMPARE(pasted(), QByteArray("Arial"));
    // Another program takes the clipboard between two copies; the next copy still works.
    QVERIFY(other_program_copies("taken by another program"));
    QCOMPARE(pasted(), QByteArray("taken by another program"));
    click(w.copy_font_button);
    QCOMPARE(pasted(), QByteArray("Arial"));

    choose_entry(w.font_select, 2);
    QVERIFY(xdotool({"key", "Down"}));
    QTRY_COMPARE(w.font_family->get(), QString::fromUtf8("Typarium Ünïcødé"));
    click(w.copy_font_button);
    QCOMPARE(pasted(), QByteArray("Typarium \xc3\x9cn\xc3\xaf"
                                  "c\xc3\xb8"
                                  "d\xc3\xa9"));

    test.next_pick = "#ff8000";
    click(w.color_button);
    QTRY_COMPARE(w.color_rgb->get(), "RGB (255, 128, 0) - CSS, JavaScript");
    click(w.rgb_frame->findChild<QPushButton*>());
    QCOMPARE(pasted(), QByteArray("RGB (255, 128, 0) - CSS, JavaScript"));
    click(w.hex_frame->findChild<QPushButton*>());
    QCOMPARE(pasted(), QByteArray("Hex #ff8000 - CSS, HTML"));
}

void TestX11Session::color_dialog_opens_titled_and_cancels() {
    TestWindow test(fixture_families);
    MainWindow& w = test.window;
    w.platform.pick_color = pick_color_with_dialog;
    // The window low on the screen and the dialog moved to its top-left corner, so a click on
    // the window cannot land on the dialog instead.
    w.root.move(640, 560);
    QVERIFY(test.show());
    const QPoint copy = w.copy_font_button->mapToGlobal(w.copy_font_button->rect().center());

    // Without the dialog a click there copies the family name.
    QVERIFY(other_program_copies("before the dialog"));
    click(w.copy_font_button);
    QCOMPARE(pasted(), QByteArray("Arial"));
    QVERIFY(other_program_copies("before the dialog"));

    // With the dialog open the same click does nothing; then Escape cancels the dialog.
    QString title;
    bool click_outside_dialog = false;
    const auto reached = once_dialog_is_active([&](QWidget* dialog) {
        title = dialog->windowTitle();
        dialog->move(0, 0);
        const bool moved =
            QTest::qWaitFor([dialog] { return dialog->frameGeometry().topLeft() == QPoint(0, 0); });
        click_outside_dialog = moved && !dialog->frameGeometry().contains(copy);
        xdotool({"mousemove", QString::number(copy.x()), QString::number(copy.y()), "click", "1",
                 "key", "Escape"});
    });
    click(w.color_button); // returns once the dialog has closed
    QVERIFY(*reached);
    QCOMPARE(title, "Choose color");
    QVERIFY(click_outside_dialog);
    QCOMPARE(w.color_rgb->get(), "RGB (0, 0, 0) - CSS, JavaScript");
    QCOMPARE(w.color_hex->get(), "Hex #000000 - CSS, HTML");
    QCOMPARE(pasted(), QByteArray("before the dialog")); // the window took no input
    QVERIFY(w.root.isEnabled());
}

void TestX11Session::color_dialog_pick_reaches_sample_and_lines() {
    TestWindow test(fixture_families);
    MainWindow& w = test.window;
    w.platform.pick_color = pick_color_with_dialog;
    QVERIFY(test.show());

    // Types a colour into the dialog's "HTML:" field, as a user would, and accepts it.
    bool typed = false;
    const auto reached = once_dialog_is_active([&typed](QWidget* dialog) {
        QLineEdit* html = nullptr;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().remove(u'&') == "HTML:")
                html = qobject_cast<QLineEdit*>(label->buddy());
        }
        if (html) {
            const QPoint field = html->mapToGlobal(html->rect().center());
            typed = xdotool({"mousemove", QString::number(field.x()), QString::number(field.y()),
                             "click", "1", "key", "ctrl+a", "type", "--delay", "20", "#1e90ff"}) &&
                    QTest::qWaitFor([html] { return html->text() == "#1e90ff"; });
        }
        xdotool({"key", "Return"});
    });
    click(w.color_button); // returns once the dialog has closed
    QVERIFY(*reached);
    QVERIFY(typed);

    QCOMPARE(w.color_hex->get(), "Hex #1e90ff - CSS, HTML");
    QCOMPARE(w.color_rgb->get(), "RGB (30, 144, 255) - CSS, JavaScript");
    w.text_label->ensurePolished();
    QCOMPARE(w.text_label->palette().color(QPalette::WindowText), QColor(0x1e90ff));
}

QTEST_MAIN(TestX11Session)
#include "tst_x11_session.moc"
