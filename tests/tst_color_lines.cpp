// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "colour_codes/color_lines.h"

#include <QTest>

// Tests color_lines on plain texts, without a window. Qt Test runs each slot once for every row
// its "_data" partner adds, and QFETCH takes the columns by name, so names and types must agree
// between the two.
class TestColorLines : public QObject {
    Q_OBJECT
private slots:
    void formats_both_lines_data();
    void formats_both_lines();
    void rejects_malformed_color_texts_data();
    void rejects_malformed_color_texts();
};

void TestColorLines::formats_both_lines_data() {
    QTest::addColumn<QString>("color_text");
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<QString>("hex");
    QTest::newRow("black reads as at start") << "#000000"
                                             << "RGB (0, 0, 0) - CSS, JavaScript"
                                             << "Hex #000000 - CSS, HTML";
    QTest::newRow("white") << "#ffffff"
                           << "RGB (255, 255, 255) - CSS, JavaScript"
                           << "Hex #ffffff - CSS, HTML";
    // Three different channel values, 255, 128 and 0, so that swapped channels cannot go
    // unnoticed.
    QTest::newRow("red, green, blue in order") << "#ff8000"
                                               << "RGB (255, 128, 0) - CSS, JavaScript"
                                               << "Hex #ff8000 - CSS, HTML";
    QTest::newRow("upper case digits, case kept in hex line")
        << "#FF8000"
        << "RGB (255, 128, 0) - CSS, JavaScript"
        << "Hex #FF8000 - CSS, HTML";
    // Pairs that mix digits and letters of both cases: 0a is 10, F0 is 240, b1 is 177.
    QTest::newRow("mixed case digits") << "#0aF0b1"
                                       << "RGB (10, 240, 177) - CSS, JavaScript"
                                       << "Hex #0aF0b1 - CSS, HTML";
    QTest::newRow("no leading zeros") << "#010203"
                                      << "RGB (1, 2, 3) - CSS, JavaScript"
                                      << "Hex #010203 - CSS, HTML";
}

void TestColorLines::formats_both_lines() {
    QFETCH(QString, color_text);
    QFETCH(QString, rgb);
    QFETCH(QString, hex);
    const auto lines = color_lines(color_text);
    // QVERIFY leaves the test when there is no result, so the dereferences below are reached only
    // with one.
    QVERIFY(lines);
    QCOMPARE(lines->rgb, rgb);
    QCOMPARE(lines->hex, hex);
}

void TestColorLines::rejects_malformed_color_texts_data() {
    QTest::addColumn<QString>("color_text");
    QTest::newRow("empty") << "";
    QTest::newRow("hash alone") << "#";
    // Valid as a short CSS colour, yet refused: the three-digit form is not expanded.
    QTest::newRow("too short") << "#fff";
    QTest::newRow("too long") << "#ff80001";
    // Seven characters, as long as a valid text, so a check of the length alone would let it
    // through.
    QTest::newRow("no hash") << "ff80000";
    QTest::newRow("not hexadecimal") << "#ff80zz";
    QTest::newRow("colour name") << "magenta";
    QTest::newRow("digit beyond f") << "#g00000";
    // Also seven characters, and the last is a digit to Unicode, so a test for digits in general
    // would accept it; only ASCII ones count.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("#ff800٣");
}

void TestColorLines::rejects_malformed_color_texts() {
    QFETCH(QString, color_text);
    QVERIFY(!color_lines(color_text));
}

// Runs without an application object, so color_lines must not come to need one.
QTEST_APPLESS_MAIN(TestColorLines)
#include "tst_color_lines.moc"
