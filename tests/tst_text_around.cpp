// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/text_around.h"

#include <QAccessible>
#include <QTest>
#include <QTextBoundaryFinder>

namespace {

// Qt's own answer, which segments the whole text: the reference the pieces must agree with.
class WholeTextSegmented : public QAccessibleTextInterface {
public:
    explicit WholeTextSegmented(QString text)
        : all(std::move(text)) {}
    QString text(int start, int end) const override { return all.mid(start, end - start); }
    int characterCount() const override { return int(all.size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

private:
    QString all;
};

// Whether a word or a sentence ends at the very end of `text`. Qt 6.4's own textAtOffset at
// that offset then never returns: it steps on while the next boundary, -1 at the end, is
// below the text's length.
bool item_ends_at_end(const QString& text, QAccessible::TextBoundaryType boundary) {
    if (boundary != QAccessible::WordBoundary && boundary != QAccessible::SentenceBoundary)
        return false;
    QTextBoundaryFinder finder(boundary == QAccessible::WordBoundary
                                   ? QTextBoundaryFinder::Word
                                   : QTextBoundaryFinder::Sentence,
                               text);
    finder.toEnd();
    return finder.boundaryReasons() &
           (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
}

} // namespace

class TestTextAround : public QObject {
    Q_OBJECT
private slots:
    void pieces_agree_with_the_whole_text_segmented_data();
    void pieces_agree_with_the_whole_text_segmented();
};

void TestTextAround::pieces_agree_with_the_whole_text_segmented_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("words, sentences and lines")
        << QStringLiteral("Hello, world. A second sentence!\nNext line  with  spaces.\n\nEnd");
    // Longer than the first look around an offset: words and sentences reach past it.
    QTest::newRow("a word longer than the first look")
        << QStringLiteral("start ") + QString(700, u'w') + QStringLiteral(" end. Then more.");
    QTest::newRow("a sentence longer than the first look")
        << QStringLiteral("Lead. ") + QStringLiteral("many words ").repeated(80) +
               QStringLiteral("close. Tail");
    QTest::newRow("combining marks and surrogate pairs")
        << QStringLiteral("e\u0301t\u00e9 \U0001F600\U0001F600 na\u0308ive. ").repeated(40);
}

void TestTextAround::pieces_agree_with_the_whole_text_segmented() {
    QFETCH(QString, text);
    const WholeTextSegmented whole(text);
    const QList<QAccessible::TextBoundaryType> boundaries = {
        QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::LineBoundary, QAccessible::NoBoundary};
    const QList<int> offsets = [&] {
        QList<int> all{-1};
        for (int offset = 0; offset <= text.size() + 1; offset += offset < 40 ? 1 : 7)
            all.append(offset);
        all.append(int(text.size()));
        return all;
    }();
    for (const QAccessible::TextBoundaryType boundary : boundaries) {
        for (const int offset : offsets) {
            for (const NextTo where : {NextTo::before, NextTo::at, NextTo::after}) {
                int start = -1;
                int end = -1;
                // -1 stands for the end. There Qt's own answer never returns where a word or
                // a sentence ends (see item_ends_at_end); nothing stands after that end, so
                // the piece there must be empty.
                const int asked = offset < 0 ? int(text.size()) : offset;
                const bool qt_loops =
                    where == NextTo::at && asked == text.size() && item_ends_at_end(text, boundary);
                const QString expected = qt_loops ? QString()
                                         : where == NextTo::before
                                             ? whole.textBeforeOffset(asked, boundary, &start, &end)
                                         : where == NextTo::at
                                             ? whole.textAtOffset(asked, boundary, &start, &end)
                                             : whole.textAfterOffset(asked, boundary, &start, &end);
                const TextPiece piece = text_piece(text, offset, boundary, where);
                const QString seen =
                    piece.start < 0 ? QString() : text.mid(piece.start, piece.end - piece.start);
                // Where Qt finds nothing it gives -1 or an empty piece; so must these.
                const bool agree = expected.isEmpty() ? seen.isEmpty()
                                                      : seen == expected && piece.start == start &&
                                                            piece.end == end;
                if (!agree)
                    qWarning() << "boundary" << boundary << "offset" << offset << "where"
                               << int(where) << "expected" << start << end << "seen" << piece.start
                               << piece.end;
                QVERIFY(agree);
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestTextAround)
#include "tst_text_around.moc"
