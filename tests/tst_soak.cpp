// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Long use: the window's resident memory must settle, not grow with use.

#include "app/main_window.h"
#include "controls/bound_combo_box.h"
#include "controls/text_variable.h"
#include "support/process_memory.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Both cases warm the window up, take a reading, repeat the same use many more times and read
// again. Only the growth between the readings is judged, so caches filled early do not count.
class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void memory_settles_under_long_use();
    void mode_switches_keep_memory_flat();
};

void TestSoak::memory_settles_under_long_use() {
    int picks = 0;
    MainWindow w(Platform{system_font_families(), [&picks](QWidget*) {
                              // Gives a new colour at each pick, padded to six hex digits: the
                              // first is #000001, the 1000th #0003e8.
                              return std::optional<QString>(
                                  QStringLiteral("#%1").arg(++picks % 0xffffff, 6, 16, QChar('0')));
                          }});
    w.root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.root));
    w.font_family->set(w.font_select->itemText(0));

    const auto use = [&w](int rounds, int steps_per_round) {
        for (int round = 0; round < rounds; ++round) {
            // Ten steps make four Up and six Down, so the selection moves on through the list
            // instead of swinging between two entries.
            for (int i = 0; i < steps_per_round; ++i)
                QTest::keyClick(&w.root, i % 3 == 0 ? Qt::Key_Up : Qt::Key_Down);
            QTest::mouseClick(w.mode_button, Qt::LeftButton);
            QTest::mouseClick(w.color_button, Qt::LeftButton);
            QTest::mouseClick(w.copy_font_button, Qt::LeftButton);
            // The text is repeated one to seven times, so its length keeps changing between
            // rounds.
            w.text_entry->setText(QStringLiteral("Sample %1 ").arg(round).repeated(round % 7 + 1));
            QTest::keyClick(w.text_entry, Qt::Key_End);
            QCoreApplication::processEvents();
        }
    };

    use(100, 10); // the first 100 of everything, 1,000 steps
    const double after_first = memory_mb(Memory::resident);
    use(900, 10); // up to 1,000 of everything, 10,000 steps
    const double after_all = memory_mb(Memory::resident);
    qInfo("resident memory: %.1f MB after the first 100 rounds, %.1f MB after 1,000 "
          "(10,000 steps, 1,000 mode switches, colour picks, copies and sample texts)",
          after_first, after_all);
    // A reading of zero would let the growth check pass without measuring anything.
    QVERIFY(after_first > 0);
    // Over 900 rounds this allows between 5 and 6 kB a round.
    QVERIFY2(after_all - after_first <= 5.0, "resident memory grew by more than 5 MB");
    // 100 and 900 rounds with one pick each: proves that the clicks did reach the picker.
    QCOMPARE(picks, 1000);
}

void TestSoak::mode_switches_keep_memory_flat() {
    // No families and a picker that returns no colour, which leaves the mode switch as the one
    // thing at work.
    MainWindow w(Platform{[] { return QStringList{}; }, [](QWidget*) { return std::nullopt; }});
    w.root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.root));
    const auto press = [&w](int times) {
        for (int i = 0; i < times; ++i) {
            QTest::mouseClick(w.mode_button, Qt::LeftButton);
            // Run after each click, so that repaints are not merged into one at the end.
            QCoreApplication::processEvents(); // painted, drop-down arrows included
        }
    };
    press(100);
    const double after_first = memory_mb(Memory::resident);
    press(5000);
    const double after_all = memory_mb(Memory::resident);
    qInfo("resident memory: %.1f MB after 100 mode switches, %.1f MB after 5,100", after_first,
          after_all);
    QVERIFY(after_first > 0);
    // Spread over 5,000 switches this is about 200 bytes each, so even a small object kept per
    // switch shows.
    QVERIFY2(after_all - after_first <= 1.0, "resident memory grew by more than 1 MB");
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
