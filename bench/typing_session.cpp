// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "typing_session.h"

#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The typed letters are `'a' + i`, so five give a to e. The odd count gives the median a true
// middle value.
constexpr int typed_characters = 5;
constexpr int left_presses = 5;

// Takes its own copy, so sorting leaves the caller's order alone. An even count gives the upper
// middle: four values give index 2.
double median_of(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double slowest_of(const QList<double>& values) {
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

// With perf started as `perf record --control=fifo:CONTROL,ACK -D -1`, BENCH_PERF_CONTROL and
// BENCH_PERF_ACK name the two pipes, and only what lies between profile(true) and
// profile(false) is recorded.
void profile(bool on) {
    const QString control = qEnvironmentVariable("BENCH_PERF_CONTROL");
    const QString ack = qEnvironmentVariable("BENCH_PERF_ACK");
    if (control.isEmpty() || ack.isEmpty())
        return;
    QFile to_perf(control);
    if (!to_perf.open(QIODevice::WriteOnly))
        return;
    // `close()` flushes the command to the pipe. Left in QFile's buffer, it would never reach
    // perf, and the wait for the acknowledgement below would not end.
    to_perf.write(on ? "enable\n" : "disable\n");
    to_perf.close();
    QFile from_perf(ack);
    if (from_perf.open(QIODevice::ReadOnly))
        (void)from_perf.readLine();
}

QString read_text(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The entry emptied and `text` pasted in through the keyboard; returns the paste's time.
double paste(TimedApplication& app, QLineEdit* entry, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_Delete);
    // Lets the work of emptying the entry finish first, so that it isn't counted in the paste's
    // time.
    app.settle_since(monotonic_ns());
    const qint64 start = monotonic_ns();
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    return app.settle_since(start);
}

} // namespace

// CLOCK_MONOTONIC is shared by all processes on the machine, so a launch time taken by the parent
// can be subtracted in the child.
qint64 monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

TimedApplication::TimedApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool TimedApplication::notify(QObject* receiver, QEvent* event) {
    // The probe's ticks must not count as work: stamped every 10 ms, they would keep the loop from
    // ever looking quiet.
    if (receiver == probe_)
        return QApplication::notify(receiver, event);
    // Handlers can send further events from inside `notify`, so only the return of the outermost
    // call marks the end of work.
    ++depth_;
    const bool result = QApplication::notify(receiver, event);
    if (--depth_ == 0)
        last_end_ns_ = monotonic_ns();
    return result;
}

// Runs the loop until it has been quiet for `quiet_ms`, then returns the time from `start_ns` to
// the end of the last event. The quiet wait is left out: work ending 40 ms after the start gives
// 40. Call it from outside event handlers, as `depth_` would otherwise never reach 0 and the loop
// would not quit.
double TimedApplication::settle_since(qint64 start_ns) {
    QEventLoop loop;
    QTimer probe;
    probe_ = &probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, &loop, [&] {
        if (depth_ == 0 && monotonic_ns() - last_end_ns_ >= qint64(quiet_ms) * 1'000'000)
            loop.quit();
    });
    probe.start();
    loop.exec();
    probe_ = nullptr;
    return double(last_end_ns_ - start_ns) / 1e6;
}

int run_session(TimedApplication& app, QWidget& window, QLineEdit* entry,
                const QStringList& arguments) {
    const QString mode = arguments.value(0);
    // A blinking cursor would repaint the entry twice a second, and the loop would never be
    // quiet for long.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    window.show();
    window.activateWindow();
    entry->setFocus();
    const double shown_ms =
        app.settle_since(qEnvironmentVariable("BENCH_LAUNCH_NS", "0").toLongLong());
    if (mode == QLatin1String("startup")) {
        // The families are counted after `shown_ms` is taken, so the count adds nothing to the
        // start-up time.
        std::printf("startup %.1f %lld\n", shown_ms,
                    static_cast<long long>(QFontDatabase::families().size()));
        return 0;
    }
    (void)QTest::qWaitForWindowActive(&window);
    app.settle_since(monotonic_ns());

    const QString text = read_text(arguments.value(1));
    if (text.isEmpty())
        return 1;
    if (mode == QLatin1String("paste")) {
        const double paste_ms = paste(app, entry, text);
        QList<double> typed_ms;
        QString typed;
        profile(true);
        for (int i = 0; i < typed_characters; ++i) {
            const char character = char('a' + i);
            typed.append(QChar(character));
            const qint64 start = monotonic_ns();
            QTest::keyClick(entry, character);
            typed_ms.append(app.settle_since(start));
        }
        profile(false);
        std::printf("paste %.1f %.1f %.1f\n", paste_ms, median_of(typed_ms), slowest_of(typed_ms));
        return entry->text() == text + typed ? 0 : 1;
    }
    if (mode == QLatin1String("left")) {
        const qsizetype characters = arguments.value(2).toLongLong();
        // The division rounds down, so one more copy is added before the cut: for 204,800 units of
        // a 2,000-unit text, 103 copies make 206,000.
        QString long_text = text.repeated(characters / text.size() + 1);
        long_text.truncate(characters);
        const double paste_ms = paste(app, entry, long_text);
        QList<double> left_ms;
        profile(true);
        for (int i = 0; i < left_presses; ++i) {
            const qint64 start = monotonic_ns();
            QTest::keyClick(entry, Qt::Key_Left);
            left_ms.append(app.settle_since(start));
        }
        profile(false);
        std::printf("left %.1f %.1f %.1f\n", paste_ms, median_of(left_ms), slowest_of(left_ms));
        // The paste leaves the cursor at the end, so five presses over single UTF-16 units take it
        // from 204,800 to 204,795.
        return entry->text() == long_text && entry->cursorPosition() == characters - left_presses
                   ? 0
                   : 1;
    }
    return 2;
}
