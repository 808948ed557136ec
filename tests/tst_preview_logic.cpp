#include "app/family_stepping.h"
#include "app/font_sizes.h"
#include "app/missing_characters.h"

#include <QSet>
#include <QTest>
#include <QTextBoundaryFinder>

class TestPreviewLogic : public QObject {
    Q_OBJECT
private slots:
    void wraps_round_the_list_data();
    void wraps_round_the_list();
    void finds_first_exact_match_data();
    void finds_first_exact_match();
    void offers_sizes_8_to_59();
    void cuts_characters_as_the_full_cluster_rules_do_data();
    void cuts_characters_as_the_full_cluster_rules_do();
};

void TestPreviewLogic::wraps_round_the_list_data() {
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<qsizetype>("step");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<qsizetype>("expected");
    QTest::newRow("down inside") << qsizetype(1) << qsizetype(1) << qsizetype(4) << qsizetype(2);
    QTest::newRow("up inside") << qsizetype(2) << qsizetype(-1) << qsizetype(4) << qsizetype(1);
    QTest::newRow("up from first gives last")
        << qsizetype(0) << qsizetype(-1) << qsizetype(4) << qsizetype(3);
    QTest::newRow("down from last gives first")
        << qsizetype(3) << qsizetype(1) << qsizetype(4) << qsizetype(0);
    QTest::newRow("single family, up")
        << qsizetype(0) << qsizetype(-1) << qsizetype(1) << qsizetype(0);
    QTest::newRow("single family, down")
        << qsizetype(0) << qsizetype(1) << qsizetype(1) << qsizetype(0);
}

void TestPreviewLogic::wraps_round_the_list() {
    QFETCH(qsizetype, index);
    QFETCH(qsizetype, step);
    QFETCH(qsizetype, count);
    QFETCH(qsizetype, expected);
    QCOMPARE(wrapped_index(index, step, count), expected);
}

void TestPreviewLogic::finds_first_exact_match_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("expected"); // -1: not found
    const QStringList families{"Serif", "Mono", "Sans", "Mono"};
    QTest::newRow("present") << families << "Sans" << 2;
    QTest::newRow("reported twice: first occurrence") << families << "Mono" << 1;
    QTest::newRow("letter case counts") << families << "sans" << -1;
    QTest::newRow("absent") << families << "Arial" << -1;
    QTest::newRow("no families") << QStringList{} << "Arial" << -1;
}

void TestPreviewLogic::finds_first_exact_match() {
    QFETCH(QStringList, families);
    QFETCH(QString, current);
    QFETCH(int, expected);
    const auto index = index_of_family(families, current);
    QCOMPARE(index ? int(*index) : -1, expected);
}

void TestPreviewLogic::offers_sizes_8_to_59() {
    const QStringList sizes = font_size_entries();
    QCOMPARE(sizes.size(), 52);
    for (int i = 0; i < sizes.size(); ++i)
        QCOMPARE(sizes.at(i), QString::number(8 + i));
}

// A face drawing everything below U+0300 but "z": whatever holds a mark, an emoji or any
// other later code point is missing.
bool draws_early_letters(char32_t code_point) {
    return code_point < 0x0300 && code_point != U'z';
}

// Texts without spaces or control characters, where every grapheme cluster is a character; cut here
// by the boundary finder over the whole text.
MissingCharacters by_full_rules(const QString& text) {
    MissingCharacters expected;
    QSet<QString> seen;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    for (qsizetype to = clusters.toNextBoundary(); to != -1;
         from = to, to = clusters.toNextBoundary()) {
        const QString cluster = text.mid(from, to - from);
        if (seen.contains(cluster))
            continue;
        seen.insert(cluster);
        ++expected.shown;
        const QList<uint> code_points = cluster.toUcs4();
        if (std::all_of(code_points.begin(), code_points.end(),
                        [](uint code_point) { return draws_early_letters(code_point); }))
            continue;
        ++expected.missing;
        expected.listed.append(cluster);
    }
    return expected;
}

void TestPreviewLogic::cuts_characters_as_the_full_cluster_rules_do_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("a mark every few letters") << QStringLiteral("abe\u0301").repeated(20);
    QTest::newRow("marks around long Latin stretches")
        << QString(15, u'x') + QStringLiteral("e\u0301") + QString(16, u'y') +
               QStringLiteral("o\u0308\u0301") + QString(40, u'z') + QStringLiteral("👍🏽") +
               QString(17, u'a') + QStringLiteral("\u0301");
    QTest::newRow("a mark right after a calm run")
        << QString(16, u'c') + QStringLiteral("\u0301") + QString(16, u'c') +
               QStringLiteral("\u0302") + QString(32, u'd');
    QTest::newRow("starting with a mark") << QStringLiteral("\u0301abc\u0327");
    QTest::newRow("flags and a family") << QStringLiteral("🇩🇪🇫🇷") +
                                               QStringLiteral("ab").repeated(10) +
                                               QStringLiteral("👨‍👩‍👧🇩🇪");
    QTest::newRow("Hangul jamo") << QStringLiteral("\u1100\u1161\u11a8가abc\u1100\u1161\u11a8");
    QTest::newRow("Latin only") << QStringLiteral("Zebra-crossing,with-a-zip").repeated(3);
}

void TestPreviewLogic::cuts_characters_as_the_full_cluster_rules_do() {
    QFETCH(QString, text);
    const MissingCharacters expected = by_full_rules(text);
    const MissingCharacters found = missing_characters(text, draws_early_letters, 1000);
    QCOMPARE(found.shown, expected.shown);
    QCOMPARE(found.missing, expected.missing);
    QCOMPARE(found.listed, expected.listed);
}

QTEST_APPLESS_MAIN(TestPreviewLogic)
#include "tst_preview_logic.moc"
