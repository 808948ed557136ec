// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Measures how Typarium holds up with a huge sample text and with many mode switches, and
// prints one table. Without arguments it runs itself once per measurement, each run in a
// fresh process, so each peak memory figure belongs to one text size.

#include "app/application_setup.h"
#include "app/main_window.h"
#include "support/percentiles.h"
#include "support/process_memory.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

constexpr int typed_characters = 20;
constexpr int clicks = 10;
constexpr int idle_ms = 3000;
constexpr int mode_presses = 5000;

double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void show_and_wait(QWidget& window) {
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
}

// Until what the last event changed is on screen.
void draw_now(MainWindow& window) {
    QCoreApplication::processEvents();
    window.root.repaint();
}

// Child: prints "text <paste ms> <click ms> <typed ms> <idle cpu %> <delete all ms> <undo ms>
// <peak MB> <text MB>".
int run_text(int argc, char** argv, qsizetype characters) {
    QApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    show_and_wait(window.root);
    // Words, as a pasted document has them: the line breaks at its spaces nowhere.
    const QString text = QStringLiteral("Typarium sample ").repeated(characters / 16);
    QGuiApplication::clipboard()->setText(text);
    window.text_entry->setFocus();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(window.text_entry, Qt::Key_V, Qt::ControlModifier);
    draw_now(window);
    const double paste_ms = double(timer.nsecsElapsed()) / 1e6;

    QList<double> click_ms;
    for (int i = 0; i < clicks; ++i) {
        timer.start();
        QTest::mouseClick(window.mode_button, Qt::LeftButton);
        draw_now(window);
        click_ms.append(double(timer.nsecsElapsed()) / 1e6);
        window.text_entry->setFocus();
        QCoreApplication::processEvents();
    }

    QList<double> typed_ms;
    for (int i = 0; i < typed_characters; ++i) {
        timer.start();
        QTest::keyClick(window.text_entry, char('a' + i));
        draw_now(window);
        typed_ms.append(double(timer.nsecsElapsed()) / 1e6);
    }
    const bool whole = window.text_label->text().size() == text.size() + typed_characters &&
                       window.text_entry->text().startsWith(text);

    window.text_entry->setFocus();
    QTest::qWait(500); // let the last events settle
    // The program's own event loop, as it idles: QTest::qWait would wake it every 10 ms.
    QEventLoop idle;
    QTimer::singleShot(idle_ms, &idle, &QEventLoop::quit);
    const double cpu_before = cpu_seconds();
    timer.start();
    idle.exec();
    const double idle_percent =
        100 * (cpu_seconds() - cpu_before) / (double(timer.nsecsElapsed()) / 1e9);

    // All of it selected and deleted, then the deletion undone.
    const QString before_delete = window.text_entry->text();
    QTest::keyClick(window.text_entry, Qt::Key_A, Qt::ControlModifier);
    timer.start();
    QTest::keyClick(window.text_entry, Qt::Key_Delete);
    draw_now(window);
    const double delete_ms = double(timer.nsecsElapsed()) / 1e6;
    timer.start();
    QTest::keyClick(window.text_entry, Qt::Key_Z, Qt::ControlModifier);
    draw_now(window);
    const double undo_ms = double(timer.nsecsElapsed()) / 1e6;
    const bool restored = window.text_entry->text() == before_delete;

    std::printf("text %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f\n", paste_ms, median(click_ms),
                median(typed_ms), idle_percent, delete_ms, undo_ms, memory_mb(Memory::peak),
                double(text.size()) * 2 / (1 << 20));
    return whole && restored ? 0 : 1;
}

// Child: prints "modes <RSS MB after 100 presses> <after all presses>".
int run_modes(int argc, char** argv) {
    QApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    show_and_wait(window.root);
    double after_100 = 0;
    for (int i = 1; i <= mode_presses; ++i) {
        QTest::mouseClick(window.mode_button, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (i == 100)
            after_100 = memory_mb(Memory::resident);
    }
    std::printf("modes %.1f %.1f\n", after_100, memory_mb(Memory::resident));
    return 0;
}

QStringList run_child(const QStringList& arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(600'000);
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(' ');
}

int run_all(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out << "\nsample text | paste until drawn ms | click ms | typed character ms | idle CPU %"
           " (focus in entry) | all deleted ms | deletion undone ms | peak MB | text MB (UTF-16)\n";
    out << "---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---:\n";
    // A short text first: what the same measurements give without a huge one.
    const std::pair<const char*, qsizetype> texts[] = {
        {"16 characters", 16}, {"1 MB", qsizetype(1) << 20}, {"10 MB", qsizetype(10) << 20}};
    for (const auto& [name, characters] : texts) {
        const QStringList fields = run_child({"text", QString::number(characters)});
        out << name;
        for (int i = 1; i < 9; ++i)
            out << " | " << fields.value(i, "-");
        out << "\n";
    }
    const QStringList modes = run_child({"modes"});
    out << "\nresident memory over " << mode_presses << " Dark Mode presses: " << modes.value(1)
        << " MB after 100, " << modes.value(2) << " MB after " << mode_presses << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    int no_arguments = 1;
    if (mode == "text" && argc > 2)
        return run_text(no_arguments, argv, QByteArray(argv[2]).toLongLong());
    if (mode == "modes")
        return run_modes(no_arguments, argv);
    return run_all(argc, argv);
}
