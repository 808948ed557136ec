// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "appearance/contrast.h"

#include <QTest>

// Checks the number and the sentence made from it separately: contrast_ratio within a tolerance,
// contrast_description word for word. A change in rounding or in a limit can thus fail the second
// while the first still passes.
class TestContrast : public QObject {
    Q_OBJECT
private slots:
    void matches_published_ratios_data();
    void matches_published_ratios();
    void names_the_level_reached_data();
    void names_the_level_reached();
};

// Ratios as WCAG 2 and the common contrast checkers give them.
void TestContrast::matches_published_ratios_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("ratio");
    // Built from a bare RGB number, for which QColor ignores the alpha bits and makes the colour
    // opaque.
    const QColor white(0xffffff);
    // The largest ratio there is: WCAG adds 0.05 to both luminances, so (1 + 0.05) / (0 + 0.05) is
    // 21.
    QTest::newRow("black on white") << QColor(Qt::black) << white << 21.0;
    QTest::newRow("white on black: order does not matter") << white << QColor(Qt::black) << 21.0;
    QTest::newRow("white on white") << white << white << 1.0;
    QTest::newRow("#777777 on white") << QColor(0x777777) << white << 4.48;
    QTest::newRow("#767676 on white") << QColor(0x767676) << white << 4.54;
    QTest::newRow("#595959 on white") << QColor(0x595959) << white << 7.00;
    QTest::newRow("red on white") << QColor(0xff0000) << white << 4.00;
    QTest::newRow("blue on white") << QColor(0x0000ff) << white << 8.59;
    QTest::newRow("green #008000 on white") << QColor(0x008000) << white << 5.14;
    QTest::newRow("white on #333333") << white << QColor(0x333333) << 12.63;
}

void TestContrast::matches_published_ratios() {
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(double, ratio);
    const double computed = contrast_ratio(text, background);
    // The table has two decimals, so an exact match is impossible. 0.01 leaves room for their
    // rounding and still keeps 4.48 and 4.54 apart, on either side of the 4.5 limit.
    QVERIFY2(qAbs(computed - ratio) < 0.01,
             qPrintable(QStringLiteral("%1, expected %2").arg(computed).arg(ratio)));
}

// Rows sit close to the limits 7, 4.5 and 3, where a wrong comparison or rounding would show. The
// sentence names the second colour, the background, so unlike the ratio it depends on the order.
void TestContrast::names_the_level_reached_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("description");
    const QColor white(0xffffff);
    const QColor gray20(0x333333);
    QTest::newRow("21:1 shown whole")
        << QColor(Qt::black) << white
        << "Contrast 21:1 against #ffffff: enough for body text (AAA).";
    // The ratio is slightly over 7; the cut to one decimal leaves 7.0, which is shown without its
    // zero.
    QTest::newRow("just above 7") << QColor(0x595959) << white
                                  << "Contrast 7:1 against #ffffff: enough for body text (AAA).";
    QTest::newRow("just above 4.5")
        << QColor(0x767676) << white
        << "Contrast 4.5:1 against #ffffff: enough for body text (AA), too little for AAA.";
    // Rounding to the nearest tenth would print 4.5 beside a verdict that body text fails.
    QTest::newRow("4.48 is rounded down, not up to a band it misses")
        << QColor(0x777777) << white
        << "Contrast 4.4:1 against #ffffff: enough for large text (AA), too little for body text.";
    // About 2.996, so it must read 2.9 and not 3.
    QTest::newRow("just below 3") << QColor(0x959595) << white
                                  << "Contrast 2.9:1 against #ffffff: too little for any text.";
    QTest::newRow("white on dark background")
        << white << gray20 << "Contrast 12.6:1 against #333333: enough for body text (AAA).";
    QTest::newRow("gray on dark background")
        << QColor(0x999999) << gray20
        << "Contrast 4.4:1 against #333333: enough for large text (AA), too little for body text.";
    QTest::newRow("same colour") << white << white
                                 << "Contrast 1:1 against #ffffff: too little for any text.";
}

void TestContrast::names_the_level_reached() {
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(QString, description);
    QCOMPARE(contrast_description(text, background), description);
}

// A core application is enough, since QColor arithmetic needs no display.
QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
