// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The sample entry's long text drawn in several faces: the characters its font lacks, those a
// face fails to render, and those only such a face has are drawn as Qt draws them in a short
// text, in the faces that pass. And a script Qt shapes only with OpenType tables drawn, in the
// entry and the sample, in the face that has its letters.

#include "controls/long_text.h"
#include "controls/long_text_entry.h"
#include "controls/sample_label.h"
#include "support/drawn_pixels.h"
#include "support/private_fontconfig.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>

namespace {

constexpr QSize entry_size(320, 32);

// Words of uneven lengths, each of letters of `alphabet` chosen in turn, so that no two
// stretches of the text look alike when drawn.
QString words_of(const QString& alphabet, qsizetype characters) {
    QString text;
    text.reserve(characters + 10);
    quint32 state = 1;
    while (text.size() < characters) {
        state = state * 1103515245U + 12345U;
        text += QString(1 + (state >> 16) % 9, alphabet.at((state >> 8) % alphabet.size()));
        text += u' ';
    }
    text.truncate(characters);
    return text;
}

// An entry of its own window, of a fixed size, shown without the focus (which would draw a
// blinking cursor), holding `text` with the cursor at `cursor`.
std::unique_ptr<LongTextEntry> shown_entry(const QString& text, qsizetype cursor) {
    auto entry = std::make_unique<LongTextEntry>(nullptr);
    entry->setFixedSize(entry_size);
    entry->setMaxLength(std::numeric_limits<int>::max());
    entry->setText(text);
    entry->setCursorPosition(int(cursor));
    entry->setFocusPolicy(Qt::NoFocus);
    entry->show();
    return entry;
}

} // namespace

class TestLongTextFaces : public QObject {
    Q_OBJECT
private slots:
    void a_long_text_is_drawn_in_the_faces_of_a_short_one_data();
    void a_long_text_is_drawn_in_the_faces_of_a_short_one();
    void a_script_qt_shapes_only_with_opentype_is_drawn_in_its_face_data();
    void a_script_qt_shapes_only_with_opentype_is_drawn_in_its_face();
    void the_mouse_places_the_cursor_by_what_is_drawn_data();
    void the_mouse_places_the_cursor_by_what_is_drawn();
    void what_an_input_method_composes_is_drawn_at_the_cursor();
};

void TestLongTextFaces::a_long_text_is_drawn_in_the_faces_of_a_short_one_data() {
    // Typarium Alpha has Latin alone; Typarium Two Charsets Cyrillic too, and a wider advance.
    // Typarium Damaged fails to render its "g" and its "ŋ", which no other face has.
    const QString cyrillic = QStringLiteral("абвгдежзиклмнопрстуфхцчшщыэюя");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<bool>("left_out");
    QTest::newRow("characters the own face lacks")
        << "Typarium Alpha" << QStringLiteral("abcdefghijklmnop") + cyrillic << false;
    QTest::newRow("the own face refused for a glyph")
        << "Typarium Damaged" << QStringLiteral("abcdefghijklmnop") + cyrillic << false;
    QTest::newRow("a character only a refused face has")
        << "Typarium Damaged" << QStringLiteral("abcdefghijklmnop\u014b") + cyrillic << true;
}

// The characters around the cursor of a long text, which the entry lays out itself, have the
// pixels Qt draws for a short text of them, scrolled as Qt scrolls it.
void TestLongTextFaces::a_long_text_is_drawn_in_the_faces_of_a_short_one() {
    QFETCH(QString, family);
    QFETCH(QString, alphabet);
    QFETCH(bool, left_out);
    QFont font(family);
    font.setPixelSize(17);
    QApplication::setFont(font, "LongTextEntry");
    const QString text = words_of(alphabet, 64'000);
    const int cursor = 32'000;
    const auto entry = shown_entry(text, cursor);
    QVERIFY(entry->drawn_in_part());
    const QString part = text.mid(cursor - 300, 600);
    const auto short_one = shown_entry(part, 300);
    QVERIFY(!short_one->drawn_in_part());
    // Qt's own line edit, in the font the short entry's drawing stands for.
    QLineEdit by_qt;
    by_qt.setFont(short_one->drawn_font());
    by_qt.setFixedSize(entry_size);
    by_qt.setMaxLength(std::numeric_limits<int>::max());
    by_qt.setText(part);
    by_qt.setCursorPosition(300);
    by_qt.setFocusPolicy(Qt::NoFocus);
    by_qt.show();
    const auto empty = shown_entry(QString(), 0);
    for (QWidget* shown :
         {static_cast<QWidget*>(entry.get()), static_cast<QWidget*>(&by_qt),
          static_cast<QWidget*>(short_one.get()), static_cast<QWidget*>(empty.get())})
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    // The fixture does what the row says: a fallback face beside the first, or none at all.
    if (left_out)
        QVERIFY(by_qt.font().styleStrategy() & QFont::NoFontMerging);
    else
        QVERIFY2(by_qt.font().families().size() > 1, qPrintable(by_qt.font().families().join(',')));

    const QImage drawn = drawing_of(*entry);
    const qsizetype inked = differing_pixels(drawn, drawing_of(*empty));
    QVERIFY2(inked > 300, qPrintable(QString::number(inked)));
    const QRect text_area = entry->rect().adjusted(6, 0, -6, 0);
    const QImage expected = drawing_of(by_qt);
    const int shift = best_shift(drawn, expected, text_area);
    QVERIFY2(shift != no_match, "the long entry's pixels are not Qt's for the same characters");
    // Qt's scrolled line lies one pixel further right than the long entry's.
    QCOMPARE(shift, 1);
    // The short text, scrolled as Qt scrolls it, in the same place.
    QCOMPARE(best_shift(drawing_of(*short_one), expected, text_area), 0);
}

void TestLongTextFaces::a_script_qt_shapes_only_with_opentype_is_drawn_in_its_face_data() {
    // Qt lays out a space between Thaana words as Thaana, in the face that draws the space.
    const QString letters = QStringLiteral("\u0780\u0781\u0782\u0783\u0784\u0785");
    const QString words = QStringLiteral("\u0780\u0781 \u0782\u0783 \u0784\u0785");
    QTest::addColumn<bool>("in_sample");
    QTest::addColumn<QString>("text");
    QTest::newRow("letters, the entry") << false << letters;
    QTest::newRow("letters, the sample") << true << letters;
    QTest::newRow("words, the entry") << false << words;
    QTest::newRow("words, the sample") << true << words;
}

// Typarium Thaana has Thaana letters and no OpenType tables. Qt 6.4 lays Thaana out only in a
// face whose GSUB table names the script: in a font of several families it tries each
// installed family for one and, finding none, draws boxes. The entry and the sample draw the
// letters in their face.
void TestLongTextFaces::a_script_qt_shapes_only_with_opentype_is_drawn_in_its_face() {
    QFETCH(bool, in_sample);
    QFETCH(QString, text);
    QFont font(QStringLiteral("Typarium Alpha"));
    font.setPixelSize(17);
    QFont face(QStringLiteral("Typarium Thaana"));
    face.setPixelSize(17);
    face.setStyleStrategy(QFont::NoFontMerging);
    // Loaded first for no script in particular; asked first for Thaana, Qt would settle on
    // boxes for the face too.
    QVERIFY(QFontMetricsF(face).height() > 0);
    const qreal ratio = qApp->devicePixelRatio();
    // Each space in Typarium Alpha, the first face that has one.
    const qreal narrower_spaces =
        qreal(text.count(u' ')) *
        (QFontMetricsF(face).horizontalAdvance(u' ') - QFontMetricsF(font).horizontalAdvance(u' '));
    const int in_face = qRound(text_drawn_width(face, text, ratio) - narrower_spaces);
    QFont falling_back = font;
    falling_back.setFamilies({QStringLiteral("Typarium Alpha"), QStringLiteral("Typarium Thaana")});
    const int by_qt = text_drawn_width(falling_back, text, ratio);
    // Qt's fault, which the widgets keep away from: the letters in a font that falls back.
    QVERIFY2(qAbs(by_qt - in_face) > 8,
             qPrintable(QStringLiteral("Qt draws the letters %1 px wide, the face %2 px")
                            .arg(by_qt)
                            .arg(in_face)));

    std::unique_ptr<QWidget> shown;
    if (in_sample) {
        auto sample = std::make_unique<SampleLabel>(text, nullptr);
        sample->setFont(font);
        shown = std::move(sample);
    } else {
        QApplication::setFont(font, "LongTextEntry");
        auto entry = shown_entry(text, 0);
        QVERIFY(!entry->drawn_in_part());
        shown = std::move(entry);
    }
    shown->resize(entry_size);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const int drawn = drawn_width(shown.get(), shown->rect().adjusted(3, 3, -3, -3));
    QVERIFY2(qAbs(drawn - in_face) <= 2,
             qPrintable(QStringLiteral("%1 px drawn where the faces draw %2 px and Qt %3 px")
                            .arg(drawn)
                            .arg(in_face)
                            .arg(by_qt)));
}

void TestLongTextFaces::the_mouse_places_the_cursor_by_what_is_drawn_data() {
    // Typarium Alpha lacks the Cyrillic letters, which Typarium Two Charsets draws 600 units
    // of 1,000 to the em wide, where a face named Typarium Alpha lays out its box 500 or 800
    // wide: at this size five of them move the letters after them by more than half a letter.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("double_click");
    QTest::newRow("a click before the fallback face's letters") << 2 << 2 << false;
    QTest::newRow("a click among them") << 6 << 6 << false;
    QTest::newRow("a click after them") << 9 << 9 << false;
    QTest::newRow("a drag across them") << 1 << 9 << false;
    QTest::newRow("a drag back across them") << 10 << 3 << false;
    QTest::newRow("a double click on their word") << 5 << 5 << true;
}

// Qt's line edit lays the entry's text out in its first face alone; a click, a drag and a
// double click go where the entry draws the characters, which Qt's line edit shows in the
// entry's drawing font.
void TestLongTextFaces::the_mouse_places_the_cursor_by_what_is_drawn() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, double_click);
    QFont font(QStringLiteral("Typarium Alpha"));
    font.setPixelSize(48);
    QApplication::setFont(font, "LongTextEntry");
    const QString text = QStringLiteral("ab \u0430\u0431\u0432\u0433\u0434 cd");
    // Wide enough for the text in either face named "Typarium Alpha" (fontconfig may take
    // the wide one), so that neither line is scrolled.
    const QSize wide(480, entry_size.height());
    const auto entry = shown_entry(text, 0);
    entry->setFixedSize(wide);
    QVERIFY(QTest::qWaitForWindowExposed(entry.get()));
    QVERIFY(entry->drawn_font().families().size() > 1);
    QLineEdit by_qt;
    by_qt.setFont(entry->drawn_font());
    by_qt.setFixedSize(wide);
    by_qt.setText(text);
    by_qt.setCursorPosition(0);
    by_qt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&by_qt));
    // Where Qt draws the cursor at `position`: the middle of its cursor's rectangle.
    const auto at = [&](int position) {
        by_qt.setCursorPosition(position);
        const QRect cursor = by_qt.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return QPoint(cursor.center().x(), entry_size.height() / 2);
    };
    const QPoint start = at(from);
    const QPoint end = at(to);
    if (double_click) {
        QTest::mouseDClick(entry.get(), Qt::LeftButton, {}, start);
        by_qt.setCursorPosition(from);
        QTest::mouseDClick(&by_qt, Qt::LeftButton, {}, start);
        QCOMPARE(entry->selectedText(), by_qt.selectedText());
        QVERIFY(!entry->selectedText().isEmpty());
        return;
    }
    QTest::mousePress(entry.get(), Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, end, entry->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(entry.get(), &move);
    QTest::mouseRelease(entry.get(), Qt::LeftButton, {}, end);
    QCOMPARE(entry->cursorPosition(), to);
    QCOMPARE(entry->selectionStart(), from == to ? -1 : qMin(from, to));
    QCOMPARE(entry->selectionLength(), qAbs(to - from));
}

// Qt's line edit draws the text an input method is composing at the cursor, though it is not
// yet in the text; so does the entry, in the faces that have its letters.
void TestLongTextFaces::what_an_input_method_composes_is_drawn_at_the_cursor() {
    QFont font(QStringLiteral("Typarium Alpha"));
    font.setPixelSize(17);
    QApplication::setFont(font, "LongTextEntry");
    const auto entry = shown_entry(QStringLiteral("abcd"), 2);
    QVERIFY(QTest::qWaitForWindowExposed(entry.get()));
    const QString composed = QStringLiteral("\u0430\u0431\u0432");
    QInputMethodEvent composing(composed, {});
    QApplication::sendEvent(entry.get(), &composing);
    QCOMPARE(entry->text(), QStringLiteral("abcd"));
    const QRect text_area = entry->rect().adjusted(3, 3, -3, -3);
    const int drawn = drawn_width(entry.get(), text_area);
    const QString shown = QStringLiteral("ab") + composed + QStringLiteral("cd");
    const int expected = text_drawn_width(entry->drawn_font(), shown, entry->devicePixelRatioF());
    QVERIFY2(qAbs(drawn - expected) <= 1,
             qPrintable(QStringLiteral("%1 px drawn where \"%2\" takes %3 px")
                            .arg(drawn)
                            .arg(shown)
                            .arg(expected)));
    // Committed, it is the text's.
    QInputMethodEvent committed;
    committed.setCommitString(composed);
    QApplication::sendEvent(entry.get(), &committed);
    QCOMPARE(entry->text(), shown);
    QCOMPARE(drawn_width(entry.get(), text_area), expected);
}

// fontconfig is shown the fixture fonts, the one with Cyrillic and the damaged one before Qt
// reads them.
int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!use_private_fontconfig(home.path(), {FIXTURE_FONTS "/installed", FIXTURE_FONTS "/charsets",
                                              FIXTURE_FONTS "/damaged", FIXTURE_FONTS "/opentype"}))
        return 1;
    QApplication app(argc, argv);
    // An installed family, as the program makes its interface font at start-up.
    QApplication::setFont(QFont(QStringLiteral("Typarium Sans")));
    TestLongTextFaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_long_text_faces.moc"
