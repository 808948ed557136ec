#include "app/family_stepping.h"
#include "app/font_sizes.h"

#include <QTest>

class TestPreviewLogic : public QObject {
    Q_OBJECT
private slots:
    void wraps_round_the_list_data();
    void wraps_round_the_list();
    void finds_first_exact_match_data();
    void finds_first_exact_match();
    void offers_sizes_8_to_59();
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

QTEST_APPLESS_MAIN(TestPreviewLogic)
#include "tst_preview_logic.moc"
