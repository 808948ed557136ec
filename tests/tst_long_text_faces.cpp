// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The sample entry's long text drawn in several faces: the characters its font lacks, those a
// face fails to render, and those only such a face has are drawn as Qt draws them in a short
// text, in the faces that pass.

#include "controls/long_text.h"
#include "controls/long_text_entry.h"
#include "support/drawn_pixels.h"
#include "support/private_fontconfig.h"

#include <QApplication>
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
    const auto by_qt = shown_entry(text.mid(cursor - 300, 600), 300);
    QVERIFY(!by_qt->drawn_in_part());
    const auto empty = shown_entry(QString(), 0);
    for (QWidget* shown : {static_cast<QWidget*>(entry.get()), static_cast<QWidget*>(by_qt.get()),
                           static_cast<QWidget*>(empty.get())})
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    // The fixture does what the row says: a fallback face beside the first, or none at all.
    if (left_out)
        QVERIFY(by_qt->font().styleStrategy() & QFont::NoFontMerging);
    else
        QVERIFY2(by_qt->font().families().size() > 1,
                 qPrintable(by_qt->font().families().join(',')));

    const QImage drawn = drawing_of(*entry);
    const qsizetype inked = differing_pixels(drawn, drawing_of(*empty));
    QVERIFY2(inked > 300, qPrintable(QString::number(inked)));
    const QRect text_area = entry->rect().adjusted(6, 0, -6, 0);
    const int shift = best_shift(drawn, drawing_of(*by_qt), text_area);
    QVERIFY2(shift != no_match, "the entry's pixels are not Qt's for the same characters");
    // Qt's scrolled line lies one pixel further right than the entry's.
    QCOMPARE(shift, 1);
}

// fontconfig is shown the fixture fonts, the one with Cyrillic and the damaged one before Qt
// reads them.
int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!use_private_fontconfig(home.path(), {FIXTURE_FONTS "/installed", FIXTURE_FONTS "/charsets",
                                              FIXTURE_FONTS "/damaged"}))
        return 1;
    QApplication app(argc, argv);
    // An installed family, as the program makes its interface font at start-up.
    QApplication::setFont(QFont(QStringLiteral("Typarium Sans")));
    TestLongTextFaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_long_text_faces.moc"
