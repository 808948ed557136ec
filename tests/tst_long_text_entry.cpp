// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The sample entry as a widget of its own, short and long: keys, undo, paste, drop, what it
// tells a screen reader and what it draws.

#include "controls/long_text.h"
#include "controls/long_text_entry.h"
#include "controls/long_text_entry_accessible.h"
#include "support/drawn_pixels.h"
#include "support/widget_input.h"

#include <QAccessible>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <limits>
#include <memory>

namespace {

constexpr QSize entry_size(320, 32);

// Words of uneven lengths, so that no two stretches of the text look alike when drawn: what
// is drawn shows which part of the text is shown (every fixture glyph is a box, a space none).
QString uneven_text(qsizetype characters) {
    QString text;
    text.reserve(characters + 10);
    quint32 state = 1;
    while (text.size() < characters) {
        state = state * 1103515245U + 12345U;
        text += QString(1 + (state >> 16) % 9, QChar(u'a' + (state >> 8) % 26));
        text += u' ';
    }
    text.truncate(characters);
    return text;
}

// An entry of its own window, of a fixed size, holding `text` with the cursor at `cursor`.
std::unique_ptr<LongTextEntry> entry_with(const QString& text, qsizetype cursor) {
    auto entry = std::make_unique<LongTextEntry>(nullptr);
    entry->setFixedSize(entry_size);
    // As the window sets it: Qt's line edit otherwise cuts its text at 32,767 characters.
    entry->setMaxLength(std::numeric_limits<int>::max());
    entry->setText(text);
    entry->setCursorPosition(int(cursor));
    return entry;
}

// Shows `entry` and gives it the keyboard focus, as a user's click into it does.
bool focus(QWidget& entry) {
    entry.show();
    entry.activateWindow();
    if (!QTest::qWaitForWindowActive(&entry))
        return false;
    entry.setFocus();
    return entry.hasFocus();
}

// Shows `entry` without the focus, which would draw a blinking cursor and a focus frame.
bool shown_unfocused(QWidget& entry) {
    entry.setFocusPolicy(Qt::NoFocus);
    entry.show();
    return QTest::qWaitForWindowExposed(&entry) && !entry.hasFocus();
}

// Drags `data` over `target` to `at` and drops it there if the target takes it, as a drag
// from another program goes; returns whether it was taken.
bool drag_and_drop(QWidget& target, QMimeData& data, QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    if (!enter.isAccepted() || !move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

using Keys = QList<QKeySequence::StandardKey>;

} // namespace

class TestLongTextEntry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cursor_moves_as_in_qt_at_any_length_data();
    void cursor_moves_as_in_qt_at_any_length();
    void undo_and_redo_data();
    void undo_and_redo();
    void a_paste_goes_in_whole_at_the_cursor_data();
    void a_paste_goes_in_whole_at_the_cursor();
    void a_drop_goes_in_where_the_text_is_laid_out_data();
    void a_drop_goes_in_where_the_text_is_laid_out();
    void a_reader_is_told_where_each_shown_character_is_drawn_data();
    void a_reader_is_told_where_each_shown_character_is_drawn();
    void a_long_text_is_drawn_as_its_characters_data();
    void a_long_text_is_drawn_as_its_characters();
};

void TestLongTextEntry::initTestCase() {
    quiet_offscreen_platform_warnings();
    install_long_text_entry_accessibility();
}

void TestLongTextEntry::cursor_moves_as_in_qt_at_any_length_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<Keys>("keys");
    // "alpha beta  gamma" has a at 0, beta at 6, two spaces at 10 and 11, gamma at 12.
    const QString words = QStringLiteral("alpha beta  gamma");
    QTest::newRow("right by a character") << words << 2 << Keys{QKeySequence::MoveToNextChar};
    QTest::newRow("left by a character") << words << 2 << Keys{QKeySequence::MoveToPreviousChar};
    QTest::newRow("right by a word, from inside one")
        << words << 2 << Keys{QKeySequence::MoveToNextWord};
    QTest::newRow("right by a word, over two spaces")
        << words << 8 << Keys{QKeySequence::MoveToNextWord};
    QTest::newRow("right by words to the end")
        << words << 8 << Keys{QKeySequence::MoveToNextWord, QKeySequence::MoveToNextWord};
    QTest::newRow("left by a word, from inside one")
        << words << 14 << Keys{QKeySequence::MoveToPreviousWord};
    QTest::newRow("left by a word, over two spaces")
        << words << 12 << Keys{QKeySequence::MoveToPreviousWord};
    QTest::newRow("selecting two words forward")
        << words << 0 << Keys{QKeySequence::SelectNextWord, QKeySequence::SelectNextWord};
    QTest::newRow("selecting back by characters")
        << words << 10
        << Keys{QKeySequence::SelectPreviousChar, QKeySequence::SelectPreviousChar,
                QKeySequence::SelectPreviousChar};
    QTest::newRow("selecting forward, then back past the anchor")
        << words << 7
        << Keys{QKeySequence::SelectNextChar, QKeySequence::SelectPreviousWord,
                QKeySequence::SelectPreviousWord};
    QTest::newRow("a move right by a character with a selection")
        << words << 1
        << Keys{QKeySequence::SelectNextChar, QKeySequence::SelectNextChar,
                QKeySequence::MoveToNextChar};
    QTest::newRow("a move left by a word with a selection")
        << words << 1 << Keys{QKeySequence::SelectNextWord, QKeySequence::MoveToPreviousWord};
    QTest::newRow("deleting the next character")
        << words << 3 << Keys{QKeySequence::Delete, QKeySequence::Delete};
    QTest::newRow("a letter and its combining mark are one character")
        << QStringLiteral("xe\u0301\u0323y") << 1
        << Keys{QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar,
                QKeySequence::Delete};
    QTest::newRow("a surrogate pair is one character")
        << QStringLiteral("x\U0001F600y") << 0
        << Keys{QKeySequence::MoveToNextChar, QKeySequence::MoveToNextChar,
                QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar};
    QTest::newRow("a surrogate pair deleted whole")
        << QStringLiteral("x\U0001F600y") << 1 << Keys{QKeySequence::Delete};
}

// In a long text the entry finds the moves itself (Qt's layout holds nothing of the text):
// each ends where Qt's own line edit ends it in a short text with the same words at the cursor.
void TestLongTextEntry::cursor_moves_as_in_qt_at_any_length() {
    QFETCH(QString, tail);
    QFETCH(int, cursor);
    QFETCH(Keys, keys);
    const QString lead = QStringLiteral("Typarium sample ");
    const QString long_lead = sample_of(64'000);
    QLineEdit qt;
    qt.setText(lead + tail);
    qt.setCursorPosition(int(lead.size()) + cursor);
    const auto entry = entry_with(long_lead + tail, long_lead.size() + cursor);
    QVERIFY(entry->drawn_in_part());
    for (const QKeySequence::StandardKey key : keys) {
        QTest::keySequence(&qt, key);
        QTest::keySequence(entry.get(), key);
    }
    const int shift = int(long_lead.size() - lead.size());
    QCOMPARE(entry->text().mid(long_lead.size()), qt.text().mid(lead.size()));
    // In a long text a move without Shift first stops at the selection's edge. Qt's line edit
    // here moves on from the cursor; by Qt's source its moves by a character stop at the edge
    // only outside the Windows keyboard scheme (the offscreen platform's), and by a word never.
    QEXPECT_FAIL("a move right by a character with a selection",
                 "the long text's moves stop at the selection's edge", Abort);
    QEXPECT_FAIL("a move left by a word with a selection",
                 "the long text's moves stop at the selection's edge", Abort);
    QCOMPARE(entry->cursorPosition() - shift, qt.cursorPosition());
    QCOMPARE(entry->selectedText(), qt.selectedText());
    QCOMPARE(entry->hasSelectedText() ? entry->selectionStart() - shift : -1,
             qt.hasSelectedText() ? qt.selectionStart() : -1);
}

void TestLongTextEntry::undo_and_redo_data() {
    const QString long_text = sample_of(64'000);
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("undone");
    QTest::addColumn<bool>("redone");
    // Qt's own undo and redo, in a short text.
    QTest::newRow("typed at the cursor of a short text")
        << "abcdef" << 3 << 0 << "type" << true << true;
    QTest::newRow("typed over a short selection") << "abcdef" << 1 << 3 << "type" << true << true;
    QTest::newRow("a short selection deleted") << "abcdef" << 1 << 3 << "Delete" << true << true;
    // Qt's undo would empty an entry that does not echo its text: nothing to undo, nothing to
    // redo.
    QTest::newRow("typed at the cursor of a long text")
        << long_text << 100 << 0 << "type" << false << false;
    QTest::newRow("a short selection of a long text deleted")
        << long_text << 100 << 3 << "Delete" << false << false;
    // A long removal is kept for one undo, which gives it back selected.
    QTest::newRow("a long selection deleted")
        << long_text << 100 << 60'000 << "Delete" << true << false;
    QTest::newRow("a long selection cut") << long_text << 100 << 60'000 << "Cut" << true << false;
    QTest::newRow("a long text wholly deleted")
        << long_text << 0 << int(long_text.size()) << "Backspace" << true << false;
    // A long paste is one step that cannot be undone, nor what came before it.
    QTest::newRow("a long text pasted into a short one")
        << "abcdef" << 3 << 0 << "paste" << false << false;
    QTest::newRow("a long text pasted after a long removal")
        << long_text << 100 << 60'000 << "Delete, paste" << false << false;
}

void TestLongTextEntry::undo_and_redo() {
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, edit);
    QFETCH(bool, undone);
    QFETCH(bool, redone);
    const QString pasted = uneven_text(64'000);
    const auto entry = entry_with(before, start);
    QVERIFY(focus(*entry));
    if (length > 0)
        entry->setSelection(start, length);
    const QString removed = entry->selectedText();
    if (edit == "type") {
        QTest::keyClicks(entry.get(), QStringLiteral("xy"));
    } else if (edit == "Delete" || edit.startsWith("Delete,")) {
        QTest::keySequence(entry.get(), QKeySequence::Delete);
    } else if (edit == "Backspace") {
        QTest::keyClick(entry.get(), Qt::Key_Backspace);
    } else if (edit == "Cut") {
        QTest::keySequence(entry.get(), QKeySequence::Cut);
        QCOMPARE(QGuiApplication::clipboard()->text(), removed);
    }
    if (edit.endsWith("paste")) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(entry.get(), QKeySequence::Paste);
    }
    const QString edited = entry->text();
    QVERIFY(edited != before);

    QTest::keySequence(entry.get(), QKeySequence::Undo);
    QCOMPARE(entry->text() == before, undone);
    if (!undone)
        QCOMPARE(entry->text(), edited);
    if (undone && is_long_text(length))
        QCOMPARE(entry->selectedText(), removed);
    QTest::keySequence(entry.get(), QKeySequence::Redo);
    QCOMPARE(entry->text() == edited, redone || !undone);
}

void TestLongTextEntry::a_paste_goes_in_whole_at_the_cursor_data() {
    const QString long_text = sample_of(64'000);
    const QString long_paste = uneven_text(70'000);
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("pasted");
    for (const char* how : {"Ctrl+V", "Shift+Insert", "replace_range"}) {
        QTest::addRow("%s: short over a short selection", how)
            << how << "abcdef" << 2 << 2 << QStringLiteral("xyz");
        QTest::addRow("%s: long at the cursor of a short text", how)
            << how << "abcdef" << 3 << 0 << long_paste;
        QTest::addRow("%s: short at the cursor of a long text", how)
            << how << long_text << 40'000 << 0 << QStringLiteral("xyz");
        QTest::addRow("%s: long over a long selection", how)
            << how << long_text << 10 << 60'000 << long_paste;
        QTest::addRow("%s: nothing over a long selection", how)
            << how << long_text << 10 << 60'000 << QString();
    }
}

void TestLongTextEntry::a_paste_goes_in_whole_at_the_cursor() {
    QFETCH(QString, how);
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, pasted);
    const auto entry = entry_with(before, start);
    QVERIFY(focus(*entry));
    if (how == "replace_range") {
        entry->replace_range(start, start + length, pasted);
    } else {
        if (length > 0)
            entry->setSelection(start, length);
        // An empty text pasted over a selection takes the selection out.
        QGuiApplication::clipboard()->setText(pasted);
        if (how == "Ctrl+V")
            QTest::keyClick(entry.get(), Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(entry.get(), Qt::Key_Insert, Qt::ShiftModifier);
    }
    const QString whole = before.left(start) + pasted + before.mid(start + length);
    QCOMPARE(entry->text().size(), whole.size());
    QCOMPARE(entry->text(), whole);
    QCOMPARE(entry->cursorPosition(), start + pasted.size());
    QVERIFY(!entry->hasSelectedText());
    QCOMPARE(entry->drawn_in_part(), is_long_text(whole.size()));
    // A long text goes in, or out, in one step that Qt records nothing for.
    if (is_long_text(pasted.size()) || is_long_text(length))
        QVERIFY(!entry->isUndoAvailable());
    // The cursor after the paste is in what is shown, and the character before it too.
    QVERIFY(!entry->character_rect(entry->cursorPosition() - 1).isEmpty() ||
            entry->cursorPosition() == 0);
}

void TestLongTextEntry::a_drop_goes_in_where_the_text_is_laid_out_data() {
    const QString long_text = sample_of(64'000);
    const QString long_drop = uneven_text(70'000);
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("read_only");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("at_pointer");
    QTest::addColumn<bool>("selected");
    // Into a short text, where Qt laid it out: where the pointer is.
    QTest::newRow("short into short, selected as Qt leaves it")
        << "abcdefghij" << 0 << false << "xy" << true << true << true;
    QTest::newRow("long into short, in one step")
        << "abcdefghij" << 0 << false << long_drop << true << true << false;
    // Into a long text, which has no place under the pointer: at the cursor.
    QTest::newRow("short into long, at the cursor")
        << long_text << 40'000 << false << "xy" << true << false << false;
    QTest::newRow("long into long, at the cursor")
        << long_text << 40'000 << false << long_drop << true << false << false;
    QTest::newRow("into a read-only long text, refused")
        << long_text << 40'000 << true << "xy" << false << false << false;
    QTest::newRow("into a read-only short text, refused")
        << "abcdefghij" << 0 << true << "xy" << false << false << false;
}

void TestLongTextEntry::a_drop_goes_in_where_the_text_is_laid_out() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(bool, read_only);
    QFETCH(QString, dropped);
    QFETCH(bool, taken);
    QFETCH(bool, at_pointer);
    QFETCH(bool, selected);
    const auto entry = entry_with(before, cursor);
    entry->setReadOnly(read_only);
    entry->show();
    QVERIFY(QTest::qWaitForWindowExposed(entry.get()));
    // After the fourth character of a short text, wherever the cursor was.
    const QPoint pointer = entry->character_rect(4).topLeft() + QPoint(1, 2);
    const int dropped_at = at_pointer ? 4 : cursor;
    QMimeData dragged;
    dragged.setText(dropped);
    QCOMPARE(drag_and_drop(*entry, dragged, pointer), taken);
    if (!taken) {
        QCOMPARE(entry->text(), before);
        return;
    }
    const QString whole = before.left(dropped_at) + dropped + before.mid(dropped_at);
    QCOMPARE(entry->text().size(), whole.size());
    QCOMPARE(entry->text(), whole);
    QCOMPARE(entry->selectedText(), selected ? dropped : QString());
    if (!selected)
        QCOMPARE(entry->cursorPosition(), dropped_at + dropped.size());
    QCOMPARE(entry->drawn_in_part(), is_long_text(whole.size()));
    if (is_long_text(dropped.size()))
        QVERIFY(!entry->isUndoAvailable());
}

void TestLongTextEntry::a_reader_is_told_where_each_shown_character_is_drawn_data() {
    const QString long_text = uneven_text(64'000);
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::newRow("short") << uneven_text(60) << 0;
    QTest::newRow("long, cursor at the start") << long_text << 0;
    QTest::newRow("long, cursor in the middle") << long_text << 32'000;
    QTest::newRow("long, cursor at the end") << long_text << int(long_text.size());
}

// What the reader is told (the character at each point, the box of each character) is what
// is drawn: a character's box has its glyph's pixels where the character is not a space.
void TestLongTextEntry::a_reader_is_told_where_each_shown_character_is_drawn() {
    QFETCH(QString, text);
    QFETCH(int, cursor);
    const auto entry = entry_with(text, cursor);
    QVERIFY(shown_unfocused(*entry));
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(entry.get());
    QVERIFY(reading);
    QCOMPARE(reading->role(), QAccessible::EditableText);
    QVERIFY(!reading->state().passwordEdit);
    QAccessibleTextInterface* read = reading->textInterface();
    QVERIFY(read);
    QCOMPARE(read->characterCount(), text.size());
    QCOMPARE(read->cursorPosition(), cursor);
    QCOMPARE(reading->text(QAccessible::Value).size(), text.size());

    const QImage drawn = drawing_of(*entry);
    const auto nothing = entry_with(QString(), 0);
    QVERIFY(shown_unfocused(*nothing));
    const QImage empty = drawing_of(*nothing);
    int shown = 0;
    int previous_left = -1;
    for (int offset = qMax(0, cursor - 200); offset < qMin(int(text.size()), cursor + 200);
         ++offset) {
        const QRect global = read->characterRect(offset);
        if (global.isEmpty())
            continue;
        const QRect box(entry->mapFromGlobal(global.topLeft()), global.size());
        // Wholly shown characters only: the entry's edges clip the others.
        if (!entry->rect().adjusted(4, 0, -4, 0).contains(box))
            continue;
        ++shown;
        QVERIFY2(box.left() > previous_left, qPrintable(QString::number(offset)));
        previous_left = box.left();
        QCOMPARE(read->offsetAtPoint(global.center()), offset);
        const QImage in_box = drawn.copy(box);
        const bool inked = differing_pixels(in_box, empty.copy(box)) > 0;
        QVERIFY2(inked == !text.at(offset).isSpace(),
                 qPrintable(QStringLiteral("offset %1 '%2'").arg(offset).arg(text.at(offset))));
    }
    // A screenful of characters, not one.
    QVERIFY2(shown > 20, qPrintable(QString::number(shown)));
    // A long text's characters far from the cursor are not shown.
    if (is_long_text(text.size()))
        QVERIFY(read->characterRect(cursor < 10'000 ? 20'000 : 10).isEmpty());
    QCOMPARE(read->offsetAtPoint(entry->mapToGlobal(QPoint(-5, entry->height() / 2))), -1);
}

void TestLongTextEntry::a_long_text_is_drawn_as_its_characters_data() {
    const QString long_text = uneven_text(64'000);
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::newRow("cursor at the start") << long_text << 0;
    QTest::newRow("cursor a few words in") << long_text << 12;
    QTest::newRow("cursor in the middle") << long_text << 32'000;
    QTest::newRow("cursor at the end") << long_text << int(long_text.size());
}

// A long text, which Qt does not lay out, is drawn by the entry: its pixels are those Qt draws
// for a short text of the characters around the cursor, scrolled as Qt scrolls it.
void TestLongTextEntry::a_long_text_is_drawn_as_its_characters() {
    QFETCH(QString, text);
    QFETCH(int, cursor);
    const auto entry = entry_with(text, cursor);
    QVERIFY(entry->drawn_in_part());
    // The same characters around the cursor, few enough for Qt to draw them.
    const int from = qMax(0, cursor - 300);
    const QString around = text.mid(from, 600);
    const auto by_qt = entry_with(around, cursor - from);
    QVERIFY(!by_qt->drawn_in_part());
    const auto empty = entry_with(QString(), 0);
    for (QWidget* shown : {static_cast<QWidget*>(entry.get()), static_cast<QWidget*>(by_qt.get()),
                           static_cast<QWidget*>(empty.get())})
        QVERIFY(shown_unfocused(*shown));
    const QImage drawn = drawing_of(*entry);
    const QImage expected = drawing_of(*by_qt);
    // Every fixture glyph is a box of some twenty pixels: a screenful of letters is hundreds.
    const qsizetype inked = differing_pixels(drawn, drawing_of(*empty));
    QVERIFY2(inked > 300, qPrintable(QString::number(inked)));
#ifdef Q_OS_WIN
    // Under Wine the entry's drawing and Qt's line edit's are not alike pixel for pixel
    // (docs/windows.md): there the check ends with the ink above.
    QSKIP("the entry's pixels are compared with Qt's line edit's on Linux only");
#endif
    // Inside the frame and the text margins; the entry clips its text at the right margin,
    // where Qt draws on to the frame.
    const QRect text_area = entry->rect().adjusted(6, 0, -6, 0);
    const int shift = best_shift(drawn, expected, text_area);
    QVERIFY2(shift != no_match, "the entry's pixels are not Qt's for the same characters");
    // Where the text is scrolled to the cursor, Qt's lies one pixel further right than the
    // entry's; where it starts at the left edge, the two are in the same place.
    QCOMPARE(shift, cursor < 50 ? 0 : 1);
}

QTEST_MAIN(TestLongTextEntry)
#include "tst_long_text_entry.moc"
