#include "app/family_stepping.h"
#include "app/font_sizes.h"

#include <QTest>

namespace {

constexpr qsizetype up = -1;
constexpr qsizetype down = 1;

} // namespace

class TestPreviewLogic : public QObject {
    Q_OBJECT
private slots:
    void steps_to_the_neighbouring_family_data();
    void steps_to_the_neighbouring_family();
    void visits_every_distinct_family_once_per_round_data();
    void visits_every_distinct_family_once_per_round();
    void follows_a_changed_listing();
    void offers_sizes_8_to_59();
};

void TestPreviewLogic::steps_to_the_neighbouring_family_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QString>("current");
    QTest::addColumn<qsizetype>("step");
    QTest::addColumn<QString>("expected"); // empty: no step
    const QStringList four{"Alpha", "Beta", "Gamma", "Delta"};
    QTest::newRow("down inside") << four << "Beta" << down << "Gamma";
    QTest::newRow("up inside") << four << "Gamma" << up << "Beta";
    QTest::newRow("up from the first gives the last") << four << "Alpha" << up << "Delta";
    QTest::newRow("down from the last gives the first") << four << "Delta" << down << "Alpha";
    QTest::newRow("single family, up keeps it") << QStringList{"Beta"} << "Beta" << up << "Beta";
    QTest::newRow("single family, down keeps it")
        << QStringList{"Beta"} << "Beta" << down << "Beta";
    // "Alpha" at 1 and 4: stepping goes on from its first occurrence.
    const QStringList apart{"Sans", "Alpha", "Beta", "Gamma", "Alpha", "Symbols"};
    QTest::newRow("reported twice apart, down") << apart << "Alpha" << down << "Beta";
    QTest::newRow("reported twice apart, up") << apart << "Alpha" << up << "Sans";
    QTest::newRow("after a repeat, down skips it") << apart << "Gamma" << down << "Symbols";
    QTest::newRow("after a repeat, up reaches the first one")
        << apart << "Symbols" << up << "Gamma";
    // As GDI and fontconfig report them: the same name several times in a row.
    const QStringList in_a_row{"A", "A", "B"};
    QTest::newRow("A A B: down from A leaves it") << in_a_row << "A" << down << "B";
    QTest::newRow("A A B: down from B wraps to A") << in_a_row << "B" << down << "A";
    QTest::newRow("A A B: up from A wraps to B") << in_a_row << "A" << up << "B";
    QTest::newRow("A A B: up from B gives A") << in_a_row << "B" << up << "A";
    const QStringList only_repeats{"A", "A", "A"};
    QTest::newRow("one family reported three times") << only_repeats << "A" << down << "A";
    QTest::newRow("letter case counts") << four << "beta" << down << "";
    QTest::newRow("absent") << four << "Arial" << down << "";
    QTest::newRow("no families") << QStringList{} << "Arial" << up << "";
}

void TestPreviewLogic::steps_to_the_neighbouring_family() {
    QFETCH(QStringList, families);
    QFETCH(QString, current);
    QFETCH(qsizetype, step);
    QFETCH(QString, expected);
    QCOMPARE(stepped_family(families, current, step).value_or(QString()), expected);
}

void TestPreviewLogic::visits_every_distinct_family_once_per_round_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<qsizetype>("step");
    QTest::addColumn<QStringList>("round"); // the families visited, starting after the first
    QTest::newRow("A A B, down") << QStringList{"A", "A", "B"} << down << QStringList{"B", "A"};
    QTest::newRow("A A B, up") << QStringList{"A", "A", "B"} << up << QStringList{"B", "A"};
    const QStringList apart{"A", "D", "B", "D", "C"};
    QTest::newRow("A D B D C, down") << apart << down << QStringList{"D", "B", "C", "A"};
    QTest::newRow("A D B D C, up") << apart << up << QStringList{"C", "B", "D", "A"};
    const QStringList gdi_like{"A", "A", "A", "B", "B", "C", "A", "C", "D"};
    QTest::newRow("runs and repeats, down") << gdi_like << down << QStringList{"B", "C", "D", "A"};
    QTest::newRow("runs and repeats, up") << gdi_like << up << QStringList{"D", "C", "B", "A"};
}

void TestPreviewLogic::visits_every_distinct_family_once_per_round() {
    QFETCH(QStringList, families);
    QFETCH(qsizetype, step);
    QFETCH(QStringList, round);
    QString current = families.first();
    QStringList visited;
    for (qsizetype i = 0; i < round.size(); ++i) {
        current = stepped_family(families, current, step).value_or(QString());
        visited.append(current);
    }
    QCOMPARE(visited, round);
}

void TestPreviewLogic::follows_a_changed_listing() {
    // The distinct names are kept from one listing to the next; a changed listing must not
    // be answered from the old one.
    QStringList families{"A", "B", "C"};
    QCOMPARE(stepped_family(families, "B", down).value_or(QString()), "C");
    families.insert(2, "New");
    QCOMPARE(stepped_family(families, "B", down).value_or(QString()), "New");
    families.removeAll("New");
    families.removeAll("C");
    QCOMPARE(stepped_family(families, "B", down).value_or(QString()), "A");
    QCOMPARE(stepped_family(families, "C", down).value_or(QString()), "");
}

void TestPreviewLogic::offers_sizes_8_to_59() {
    const QStringList sizes = font_size_entries();
    QCOMPARE(sizes.size(), 52);
    for (int i = 0; i < sizes.size(); ++i)
        QCOMPARE(sizes.at(i), QString::number(8 + i));
}

QTEST_APPLESS_MAIN(TestPreviewLogic)
#include "tst_preview_logic.moc"
