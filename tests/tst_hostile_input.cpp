// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/long_text_entry.h"
#include "controls/sample_label.h"
#include "support/test_window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <algorithm>

namespace {

// The text takes a user's route: clipboard, focus, then Ctrl+V, so it replaces a selection or goes
// in at the cursor. The clipboard still holds `text` afterwards, which matters to a test that
// reads the clipboard later.
void paste_into(QLineEdit* entry, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
}

// Chooses the entry's context menu action whose text starts with `text`, as a user would.
bool choose_from_menu(QLineEdit* entry, const QString& text) {
    // The centre of the entry serves as the click's place, given twice because the event carries
    // both a widget and a screen position.
    const QPoint inside = entry->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, entry->mapToGlobal(inside));
    // sendEvent delivers before it returns, so a menu opened as a child of the entry can be looked
    // up straight away.
    QApplication::sendEvent(entry, &event);
    auto* menu = entry->findChild<QMenu*>();
    if (!menu)
        return false;
    const QList<QAction*> actions = menu->actions();
    // The beginning alone is compared, since Qt puts a tab and the shortcut after the label in a
    // line edit's menu, as in "&Paste" followed by Ctrl+V.
    const auto chosen = std::find_if(actions.begin(), actions.end(), [&](const QAction* action) {
        return action->text().startsWith(text);
    });
    // A disabled action counts as not found: triggering it would do nothing, and the caller's
    // QVERIFY should fail here rather than at a later comparison of texts.
    const bool found = chosen != actions.end() && (*chosen)->isEnabled();
    if (found)
        (*chosen)->trigger();
    menu->close();
    // Deleted at once and not left to the event loop, or findChild could return this old menu at
    // the next call. The result is already in `found`, as `chosen` must not be used once the menu
    // and its actions are gone.
    delete menu;
    return found;
}

// Text on the clipboard or in a drag that counts how often it is read, as the owner of an X
// selection sees each request.
class CountedText : public QMimeData {
public:
    explicit CountedText(const QString& text) { setText(text); }
    // Mutable because Qt reads the data through a const method, which has to count.
    mutable int reads = 0;

protected:
    QVariant retrieveData(const QString& type, QMetaType wanted) const override {
        // One call of QMimeData::text() may ask for several types in turn. Counting plain text
        // alone keeps such a call at one read; requests for other types pass through uncounted.
        if (type == QLatin1String("text/plain"))
            ++reads;
        return QMimeData::retrieveData(type, wanted);
    }
};

// Five characters of "Long " and 995 of "x" make 1,000.
QString long_family_name() {
    return QStringLiteral("Long ") + QString(995, QChar(u'x'));
}

} // namespace

// Checks that the window and its sample entry keep awkward text exact: very long, odd in its
// characters, pasted, dropped, removed or read by a screen reader. Each row builds a TestWindow of
// its own, so no text or undo history passes from one row to the next. The clipboard is shared by
// the whole program, so a test sets it before it relies on it. Most tests act through keys, the
// menu or drop events and then compare the entry, the sample label and sometimes the clipboard.
class TestHostileInput : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slot ending in _data first, then the slot of the same name once for each
    // row it added. The two must agree on column names and types, as QFETCH looks columns up by
    // name.
    void pasted_text_reaches_the_sample_whole_data();
    void pasted_text_reaches_the_sample_whole();
    void a_long_text_is_edited_and_copied_whole();
    void a_long_paste_is_one_step_and_undo_leaves_a_long_text_alone_data();
    void a_long_paste_is_one_step_and_undo_leaves_a_long_text_alone();
    void removing_a_long_selection_is_one_step_and_can_be_undone_data();
    void removing_a_long_selection_is_one_step_and_can_be_undone();
    void a_dropped_text_goes_in_where_it_is_dropped_data();
    void a_dropped_text_goes_in_where_it_is_dropped();
    void each_paste_reads_its_text_once_data();
    void each_paste_reads_its_text_once();
    void the_entry_reads_as_an_editable_text_whatever_its_length_data();
    void the_entry_reads_as_an_editable_text_whatever_its_length();
    void odd_family_names_are_shown_and_copied_as_they_are_data();
    void odd_family_names_are_shown_and_copied_as_they_are();
};

void TestHostileInput::pasted_text_reaches_the_sample_whole_data() {
    QTest::addColumn<QString>("text");
    // Emoji lie outside the 16-bit range and take two QChars each, so a cut at a wrong place would
    // split a pair.
    QTest::newRow("emoji") << QString::fromUtf8("Fonts 😀👍🏽🇩🇪 fun");
    QTest::newRow("right-to-left") << QString::fromUtf8("שלום עולם مرحبا بالعالم");
    // The marks are stored apart from their letters. The comparison is exact, so composing "e" and
    // U+0301 into one character would fail the row.
    QTest::newRow("combining marks") << QString::fromUtf8("e\u0301 a\u0308\u0323 Z̤̈");
    QTest::newRow("control characters") << QString::fromUtf8("a\u0001b\u0007c\td\u007fe\u200bf");
    QTest::newRow("markup") << "<b>bold</b> <script>x</script> &amp;";
    // Longer than the 65,536 characters the label may draw, so the sample's text and its shown
    // text have to differ here.
    QTest::newRow("long line, 100,000 characters") << QString(100'000, QChar(u'W'));
    QTest::newRow("1 MB") << QString(1 << 20, QChar(u'a'));
}

void TestHostileInput::pasted_text_reaches_the_sample_whole() {
    QFETCH(QString, text);
    TestWindow test({"Typarium Alpha"});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    paste_into(w.text_entry, text);
    // The sizes are compared first: a text cut short then fails with two numbers instead of two
    // huge strings.
    QCOMPARE(w.text_entry->text().size(), text.size());
    QCOMPARE(w.text_entry->text(), text);
    QCOMPARE(w.text_label->text(), text);
    // What is drawn is the text's beginning, at most 65,536 characters of it.
    const QString shown = qobject_cast<SampleLabel*>(w.text_label)->shown_text();
    QVERIFY(text.startsWith(shown));
    // The shift binds tighter than the comparison, so the limit is 65,536.
    QVERIFY(shown.size() <= 1 << 16);
    // A long line must not stretch the window.
    QCOMPARE(w.root.size(), QSize(600, 400));
    // The window goes on serving events.
    QTest::keyClick(&w.root, Qt::Key_Down);
    QCOMPARE(w.font_family->get(), "Arial");
}

void TestHostileInput::a_long_text_is_edited_and_copied_whole() {
    const QString text = sample_of(160'000);
    TestWindow test({"Typarium Alpha"});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    paste_into(w.text_entry, text);
    // The cast gives null for any other kind of line edit; the check below stops the test before
    // the pointer is used.
    auto* entry = qobject_cast<LongTextEntry*>(w.text_entry);
    QVERIFY(entry);
    QVERIFY(entry->drawn_in_part());
    // The text around the cursor is drawn across the entry, inside its frame.
    const QRect inside = entry->rect().adjusted(4, 4, -4, -4);
    QVERIFY2(drawn_width(entry, inside) > inside.width() / 2,
             qPrintable(QString::number(drawn_width(entry, inside))));

    // The paste left the cursor at the end, so "x" is appended. Home then leads to the start,
    // where "y" is typed and taken back and "z" stays: the text is now "z", the original, "x".
    QTest::keyClick(w.text_entry, Qt::Key_X);
    QTest::keyClick(w.text_entry, Qt::Key_Home);
    QTest::keyClick(w.text_entry, Qt::Key_Y);
    QTest::keyClick(w.text_entry, Qt::Key_Backspace);
    QTest::keyClick(w.text_entry, Qt::Key_Z);
    // The sample shows the text's new beginning.
    QVERIFY(w.text_label->shown_text().startsWith(QStringLiteral("zTyparium")));
    // Shorter by one word, the text is still long.
    w.text_entry->setSelection(1, 9);
    QTest::keyClick(w.text_entry, Qt::Key_Delete);
    // The selection began after the "z" and held nine characters, "Typarium ", which are the first
    // nine of `text`; hence mid(9).
    const QString edited = "z" + text.mid(9) + "x";
    QCOMPARE(w.text_entry->text(), edited);
    QCOMPARE(w.text_label->text(), edited);
    QVERIFY(w.text_label->shown_text().startsWith(QStringLiteral("zsample Typarium")));
    // A click in the entry leaves the cursor where it was.
    QTest::mouseClick(w.text_entry, Qt::LeftButton, {}, w.text_entry->rect().center());
    // The deletion left the cursor at 1, just after the "z". A click that placed it by position
    // would have moved it far to the right.
    QCOMPARE(w.text_entry->cursorPosition(), 1);

    QTest::keyClick(w.text_entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.text_entry, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), edited);
    QTest::keyClick(w.text_entry, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w.text_entry->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), edited);
    // Empty again, the text is short and no longer drawn in part.
    QVERIFY(!entry->drawn_in_part());
    QTest::keyClick(w.text_entry, Qt::Key_Z, Qt::ControlModifier); // undo the cut
    QCOMPARE(w.text_entry->text(), edited);
    QCOMPARE(w.text_label->text(), edited);
}

// With a selection length of 0, selection_start is simply where the cursor stands. The row over a
// selection takes "cd" out of "abcdef" and should give "ab", the pasted text, "ef".
void TestHostileInput::a_long_paste_is_one_step_and_undo_leaves_a_long_text_alone_data() {
    QTest::addColumn<bool>("from_menu");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selection_start");
    QTest::addColumn<int>("selection_length");
    QTest::newRow("keys, empty entry") << false << QString() << 0 << 0;
    QTest::newRow("keys, at the cursor") << false << "abcdef" << 3 << 0;
    QTest::newRow("keys, over a selection") << false << "abcdef" << 2 << 2;
    QTest::newRow("keys, over all") << false << "abcdef" << 0 << 6;
    QTest::newRow("menu, empty entry") << true << QString() << 0 << 0;
    QTest::newRow("menu, over a selection") << true << "abcdef" << 2 << 2;
}

void TestHostileInput::a_long_paste_is_one_step_and_undo_leaves_a_long_text_alone() {
    QFETCH(bool, from_menu);
    QFETCH(QString, before);
    QFETCH(int, selection_start);
    QFETCH(int, selection_length);
    const QString pasted = sample_of(64'000);
    TestWindow test({"Typarium Alpha"});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    QLineEdit* entry = w.text_entry;
    entry->setFocus();
    // Typed and not set with setText, which clears the undo history: the typing leaves undo steps
    // that the long paste has to drop.
    QTest::keyClicks(entry, before);
    entry->setCursorPosition(selection_start);
    if (selection_length > 0)
        entry->setSelection(selection_start, selection_length);
    QGuiApplication::clipboard()->setText(pasted);
    if (from_menu)
        QVERIFY(choose_from_menu(entry, QLineEdit::tr("&Paste")));
    else
        QTest::keySequence(entry, QKeySequence::Paste);
    const QString whole =
        before.left(selection_start) + pasted + before.mid(selection_start + selection_length);
    QCOMPARE(entry->text(), whole);
    // For "abcdef" with 2 characters selected from 2, the cursor ends at 2 plus the pasted length,
    // just before "ef".
    QCOMPARE(entry->cursorPosition(), selection_start + pasted.size());
    QVERIFY(!entry->hasSelectedText());
    QVERIFY(qobject_cast<LongTextEntry*>(entry)->drawn_in_part());
    // One step, with nothing recorded to undo: neither the paste nor what came before it.
    QVERIFY(!entry->isUndoAvailable());

    // Typing goes on at the cursor, so "xy" lands between the pasted text and what followed it,
    // not at the end.
    QTest::keyClicks(entry, "xy");
    QString typed = whole;
    typed.insert(selection_start + pasted.size(), QStringLiteral("xy"));
    QCOMPARE(entry->text(), typed);
    QCOMPARE(w.text_label->text(), typed);
    // Qt's own undo would empty the entry here.
    QTest::keySequence(entry, QKeySequence::Undo);
    QTest::keySequence(entry, QKeySequence::Redo);
    QCOMPARE(entry->text(), typed);
    QCOMPARE(w.text_label->text(), typed);
    // Once the text is short again, undo works as ever.
    QTest::keySequence(entry, QKeySequence::SelectAll);
    QTest::keySequence(entry, QKeySequence::Cut);
    // Removing the whole long text is kept as a step of its own, even though undo did nothing
    // while the text was long.
    QCOMPARE(entry->text(), QString());
    QTest::keySequence(entry, QKeySequence::Undo);
    QCOMPARE(entry->text(), typed);
    QCOMPARE(w.text_label->text(), typed);
}

void TestHostileInput::removing_a_long_selection_is_one_step_and_can_be_undone_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("all");
    // Five ways, each with all of the text and with a long part of it, give ten rows; the two
    // below replace the selection instead of only removing it.
    for (const char* how : {"Delete", "Backspace", "Cut", "menu Delete", "menu Cut"}) {
        QTest::addRow("%s, all", how) << how << true;
        QTest::addRow("%s, a long part", how) << how << false;
    }
    QTest::newRow("typing over all") << "type" << true;
    QTest::newRow("pasting over a long part") << "paste" << false;
}

void TestHostileInput::removing_a_long_selection_is_one_step_and_can_be_undone() {
    QFETCH(QString, how);
    QFETCH(bool, all);
    const QString text = sample_of(128'000);
    TestWindow test({"Typarium Alpha"});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    QLineEdit* entry = w.text_entry;
    paste_into(entry, text);
    // The partial rows take out characters 100 to 60,099 and leave a text on both sides that is
    // still long; the others leave nothing.
    const int start = all ? 0 : 100;
    const int length = all ? int(text.size()) : 60'000;
    entry->setSelection(start, length);
    // Taken from `text` before the edit, as what the clipboard should hold after a cut and what
    // should be selected after undo.
    const QString removed = text.mid(start, length);

    if (how == "Delete")
        QTest::keyClick(entry, Qt::Key_Delete);
    else if (how == "Backspace")
        QTest::keyClick(entry, Qt::Key_Backspace);
    else if (how == "Cut")
        QTest::keySequence(entry, QKeySequence::Cut);
    else if (how == "type")
        QTest::keyClick(entry, Qt::Key_X);
    else if (how == "paste")
        paste_into(entry, QStringLiteral("x"));
    else
        QVERIFY(choose_from_menu(entry, how == "menu Cut" ? QLineEdit::tr("Cu&t")
                                                          : QLineEdit::tr("Delete")));
    // Typing and pasting put one "x" where the selection was; the other ways put nothing.
    const QString typed = how == "type" || how == "paste" ? QStringLiteral("x") : QString();
    QCOMPARE(entry->text(), text.left(start) + typed + text.mid(start + length));
    if (how.endsWith("Cut"))
        QCOMPARE(QGuiApplication::clipboard()->text(), removed);

    if (how == "paste")
        return; // in a text still long, Qt's undo of the pasted letter is not offered
    // Qt's own undo first (the typed letter), then the removal, in one step.
    if (how == "type")
        QTest::keySequence(entry, QKeySequence::Undo);
    // For typing this is the second undo: the first took the "x" back and left the entry empty,
    // this one returns the removed text.
    QTest::keySequence(entry, QKeySequence::Undo);
    QCOMPARE(entry->text(), text);
    // The text comes back selected, as it was before the removal.
    QCOMPARE(entry->selectedText(), removed);
    QCOMPARE(w.text_label->text(), text);
    // Nothing more to undo.
    QTest::keySequence(entry, QKeySequence::Undo);
    QCOMPARE(entry->text(), text);
}

void TestHostileInput::a_dropped_text_goes_in_where_it_is_dropped_data() {
    const QString long_text = sample_of(64'000);
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("at_right_edge");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("after");
    // The cursor stands at the opposite end from the drop in this row and the next. A drop that
    // went to the cursor would give the long text before "abcdef" here, and fail.
    QTest::newRow("long text at the end of a short one")
        << "abcdef" << 0 << true << long_text << "abcdef" + long_text;
    QTest::newRow("long text at the start of a short one")
        << "abcdef" << 6 << false << long_text << long_text + "abcdef";
    // Not laid out, the long text has no place under the pointer: the drop goes to the cursor.
    QTest::newRow("short text into a long one")
        << long_text << 5 << false << "xy" << long_text.left(5) + "xy" + long_text.mid(5);
}

void TestHostileInput::a_dropped_text_goes_in_where_it_is_dropped() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(bool, at_right_edge);
    QFETCH(QString, dropped);
    QFETCH(QString, after);
    TestWindow test({"Typarium Alpha"});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    paste_into(w.text_entry, before);
    w.text_entry->setCursorPosition(cursor);
    const QRect area = w.text_entry->rect();
    // It lives on the stack and so must outlast the drop, which is over when drop_onto returns.
    QMimeData dragged;
    dragged.setText(dropped);
    // Two pixels inside the edge keep the pointer within the entry. The right edge lies far past
    // the end of "abcdef", so the drop there belongs after its last character.
    drop_onto(w.text_entry, dragged,
              QPoint(at_right_edge ? area.right() - 2 : area.left() + 2, area.center().y()));
    QCOMPARE(w.text_entry->text(), after);
    QVERIFY(qobject_cast<LongTextEntry*>(w.text_entry)->drawn_in_part());
    // True for the two rows with a long text dropped into a short one; the row dropping "xy" makes
    // no claim about undo.
    if (dropped.size() > before.size()) // one step, as a long paste
        QVERIFY(!w.text_entry->isUndoAvailable());
}

void TestHostileInput::each_paste_reads_its_text_once_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("pasted");
    // Four ways, each with a short and a long text, because the two lengths can take different
    // paths through the entry.
    for (const char* how : {"Ctrl+V", "Shift+Insert", "menu", "drop"}) {
        QTest::addRow("%s, short", how) << QString::fromLatin1(how) << QStringLiteral("short");
        QTest::addRow("%s, long", how) << QString::fromLatin1(how) << sample_of(64'000);
    }
}

// Some owners serve their text once: a second read would find nothing.
void TestHostileInput::each_paste_reads_its_text_once() {
    QFETCH(QString, how);
    QFETCH(QString, pasted);
    TestWindow test({"Typarium Alpha"});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    QLineEdit* entry = w.text_entry;
    entry->setFocus();
    QTest::keyClicks(entry, "ab");
    int reads = 0;
    if (how == "drop") {
        CountedText dragged(pasted);
        // The centre lies past the end of "ab", so the dropped text follows it, as a paste at the
        // cursor does.
        drop_onto(entry, dragged, entry->rect().center());
        reads = dragged.reads;
    } else {
        // On the heap because the clipboard takes ownership in setMimeData. The pointer holds only
        // until the clipboard's content is replaced, so the count is read before anything else is
        // copied.
        auto* offered = new CountedText(pasted);
        QGuiApplication::clipboard()->setMimeData(offered);
        if (how == "menu")
            QVERIFY(choose_from_menu(entry, QLineEdit::tr("&Paste")));
        else if (how == "Shift+Insert")
            QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
        else
            QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
        reads = offered->reads;
    }
    QCOMPARE(entry->text(), "ab" + pasted);
    // Zero would mean the text came from elsewhere, two that it was asked for again, perhaps only
    // to learn its length.
    QCOMPARE(reads, 1);
    // Long pastes are left out as they cannot be undone, and drops because the check is about a
    // paste's own undo step.
    if (how != "drop" && pasted.size() < 100) {
        // A paste is an undo step of its own: undo takes it back and leaves the typing.
        QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(entry->text(), QStringLiteral("ab"));
    }
}

void TestHostileInput::the_entry_reads_as_an_editable_text_whatever_its_length_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << QStringLiteral("Typarium sample text");
    QTest::newRow("long") << sample_of(160'000);
}

void TestHostileInput::the_entry_reads_as_an_editable_text_whatever_its_length() {
    QFETCH(QString, text);
    TestWindow test({"Typarium Alpha"});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    paste_into(w.text_entry, text);
    // In "Typarium sample" the space is at 8 and "sample" starts at 9, so 10 is before its "a",
    // inside a word.
    w.text_entry->setCursorPosition(10);
    // Qt owns the interface and keeps it for the widget; the test must not delete it.
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(w.text_entry);
    QVERIFY(entry);
    QCOMPARE(entry->role(), QAccessible::EditableText);
    // Qt reports a line edit that does not echo its text as a password field. A long text must not
    // be announced as one.
    QVERIFY(!entry->state().passwordEdit);
    QVERIFY(entry->state().editable);
    QAccessibleTextInterface* read = entry->textInterface();
    QVERIFY(read);
    QCOMPARE(read->characterCount(), text.size());
    QCOMPARE(read->cursorPosition(), 10);
    QCOMPARE(read->text(0, 8), QStringLiteral("Typarium"));
    int start = 0;
    int end = 0;
    QCOMPARE(read->textAtOffset(10, QAccessible::WordBoundary, &start, &end),
             QStringLiteral("sample"));
    // The end is exclusive: "sample" fills 9 to 14, and the space is at 15.
    QCOMPARE(std::pair(start, end), std::pair(9, 15));
    // The character at the cursor is shown where the reader is told.
    const QRect character = read->characterRect(10);
    QVERIFY(!character.isEmpty());
    // Both calls use screen coordinates. A quarter of the width in, the point is nearer this
    // character's left edge than its right, so it gives 10 even if points are rounded to the
    // nearest gap between characters.
    QCOMPARE(read->offsetAtPoint(
                 QPoint(character.left() + character.width() / 4, character.center().y())),
             10);
    // The cursor moves by characters and words, as the reader is told.
    w.text_entry->setFocus();
    QTest::keyClick(w.text_entry, Qt::Key_Right);
    QCOMPARE(read->cursorPosition(), 11);
    // From 11, inside "sample", a word to the left is the word's own start at 9.
    QTest::keyClick(w.text_entry, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(read->cursorPosition(), 9);
    QTest::keyClick(w.text_entry, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(read->selectionCount(), 1);
    read->selection(0, &start, &end);
    // A word to the right ends at the start of the next word, so the selection takes in the space:
    // 9 to 16, where textAtOffset gave 15.
    QCOMPARE(std::pair(start, end), std::pair(9, 16));
    // Edits through the interface are edits of the entry's text.
    QAccessibleEditableTextInterface* edit = entry->editableTextInterface();
    QVERIFY(edit);
    // Eight characters give way to seven, which is why the deletion below runs from 0 to 7 and
    // leaves the text from its ninth character on, the space.
    edit->replaceText(0, 8, QStringLiteral("Sampled"));
    QCOMPARE(w.text_entry->text(), "Sampled" + text.mid(8));
    edit->deleteText(0, 7);
    QCOMPARE(w.text_entry->text(), text.mid(8));
}

void TestHostileInput::odd_family_names_are_shown_and_copied_as_they_are_data() {
    QTest::addColumn<QString>("family");
    // The tags and the ampersand must appear as typed, not be taken as formatting or as a shortcut
    // mark.
    QTest::newRow("markup") << "<b>Bold</b> & <i>Co</i>";
    QTest::newRow("non-ASCII letters") << QString::fromUtf8("Ünïcødé Ωμέγα 明朝");
    QTest::newRow("1,000 characters") << long_family_name();
    // Trimming the spaces anywhere on the way would give a different family name.
    QTest::newRow("leading and trailing spaces") << "  Spaced  ";
}

void TestHostileInput::odd_family_names_are_shown_and_copied_as_they_are() {
    QFETCH(QString, family);
    // The odd name stands between two plain ones: the Down key has to reach it from the first and
    // leave it for the last.
    TestWindow test({"Typarium Alpha", family, "Typarium Beta"});
    MainWindow& w = test.window;
    QVERIFY(test.show());
    choose_entry(w.font_select, 0);
    QTest::keyClick(&w.root, Qt::Key_Down);
    QCOMPARE(w.font_family->get(), family);
    verify_caption(w.font_select, family);
    QCOMPARE(w.font_select->itemText(1), family);
    // A screen reader gets the whole name as the drop-down's value, even where the caption has no
    // room for 1,000 characters.
    QCOMPARE(QAccessible::queryAccessibleInterface(w.font_select)->text(QAccessible::Value),
             family);
    QTest::mouseClick(w.copy_font_button, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), family);
    // The drop-down keeps its width, the window its size.
    QCOMPARE(w.font_select->width(), w.font_select->sizeHint().width());
    // The row of 1,000 characters is what tests this: a drop-down as wide as its longest name
    // would outgrow the window of 600.
    QVERIFY(w.font_select->width() < 600);
    QCOMPARE(w.root.size(), QSize(600, 400));
    QTest::keyClick(&w.root, Qt::Key_Down);
    QCOMPARE(w.font_family->get(), "Typarium Beta");
}

// Makes a main function that creates the application object before the tests, which widgets and
// the clipboard need.
QTEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
