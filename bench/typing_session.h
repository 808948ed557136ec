// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// What Typarium and the bare Qt sampler are both measured by (Qt only, no Typarium code): an
// application object that times every event it delivers, and one session of start-up, paste,
// typing and cursor moves, driven the same way in both programs.

#include <QApplication>

class QLineEdit;
class QWidget;

// Times every event the main thread delivers, through notify(), which every event goes
// through: input, timers, posted events (the update requests behind every paint included),
// window-system events. The loop is quiet once it has delivered no event for `quiet_ms`,
// left to itself; the time taken is up to the end of the last event delivered before that.
class TimedApplication : public QApplication {
public:
    static constexpr int quiet_ms = 200;

    TimedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs the event loop until it is quiet and returns the milliseconds from `start_ns`
    // (CLOCK_MONOTONIC) to the end of the last event it delivered.
    double settle_since(qint64 start_ns);

private:
    QObject* probe_ = nullptr;
    int depth_ = 0;
    qint64 last_end_ns_ = 0;
};

qint64 monotonic_ns();

// Runs one measurement on a window already built, with `entry` its text entry, and prints one
// line, "<mode> <figures...>", to standard output:
//
// - startup: milliseconds from the program's launch (BENCH_LAUNCH_NS, CLOCK_MONOTONIC, set by
//   the program that starts it) until the window is shown and the loop quiet;
// - paste FILE: FILE's text pasted into the emptied entry (Ctrl+V), then 5 characters typed
//   after it: "paste <paste ms> <typed median ms> <typed slowest ms>";
// - left FILE CHARACTERS: FILE's text repeated to CHARACTERS pasted in, then 5 Left presses:
//   "left <paste ms> <median ms> <slowest ms>".
//
// Keys go through QTest in process, as the other benchmarks send them. Returns the exit
// status: 1 when the entry does not hold what was pasted and typed.
int run_session(TimedApplication& app, QWidget& window, QLineEdit* entry,
                const QStringList& arguments);
