// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Measures how Typarium holds up with many installed families and prints one table.
// Without arguments it generates font sets of 0, 500, 5,000 and 20,000 families (and one of a
// single family named with brackets) and runs itself once per measurement, each run in a
// fresh process that sees one font set only.

#include "app/application_setup.h"
#include "app/main_window.h"
#include "controls/bound_combo_box.h"
#include "controls/text_variable.h"
#include "faces/clean_face.h"
#include "faces/drawable_family.h"
#include "platform/fontconfig_listing.h"
#include "support/percentiles.h"
#include "support/process_memory.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

QList<int> family_counts() {
    QList<int> counts;
    for (const QString& count : qEnvironmentVariable("BENCH_FAMILY_COUNTS", "0 500 5000 20000")
                                    .split(' ', Qt::SkipEmptyParts))
        counts.append(count.toInt());
    return counts;
}
constexpr int steps = 100;

double elapsed_ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

void show_and_wait(QWidget& window) {
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
}

// Prints "<what> <peak kB>" once the widget it watches has been painted for the first time (a
// paint, not a request for one, which may come before the window is shown), and ends the
// run.
struct FirstPaint : QObject {
    explicit FirstPaint(const char* what_)
        : what(what_) {}
    const char* what;
    bool eventFilter(QObject*, QEvent* event) override {
        // Reported from the event loop, once the paint has ended.
        if (event->type() == QEvent::Paint)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        return false;
    }
    void customEvent(QEvent*) override {
        std::printf("%s %ld\n", what, memory_kb(Memory::peak));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
};

// Child: prints "painted <peak kB>" once the window has painted itself, and exits.
int run_startup(int argc, char** argv) {
    QApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    FirstPaint first_paint("painted");
    window.root.installEventFilter(&first_paint);
    window.root.show();
    return app.exec();
}

// Child: prints "floor <peak kB>" once a window holding one label has painted itself: what
// any Qt program pays before it draws text (Qt's font database, filled for every installed
// font, and the interface family resolved through fontconfig as Typarium does).
int run_floor(int argc, char** argv) {
    QApplication app(argc, argv);
    use_clean_interface_font(QStringLiteral("Sample Text"));
    QLabel label(QStringLiteral("Sample Text"));
    label.resize(600, 400);
    FirstPaint first_paint("floor");
    label.installEventFilter(&first_paint);
    label.show();
    return app.exec();
}

// Child: prints "steps <median> <p99> <draw median> <listing median> <back median> <Qt load
// median>" in milliseconds: a Down press until the sample has been repainted; for comparison,
// drawing the sample in a family not drawn before without any stepping, and listing every font
// through fontconfig afresh (what each press cost while the listing was not reused); an Up
// press back to a family drawn before; and Qt alone loading the face of a family not drawn
// before, the floor under any step to such a family.
int run_steps(int argc, char** argv) {
    QApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    show_and_wait(window.root);
    const QStringList families = window.platform.installed_families();
    if (families.size() < 2 * steps + 2) {
        std::printf("steps - - - - - -\n");
        return 0;
    }
    window.font_family->set(families.first());
    update_font(window);
    window.text_label->repaint();

    QList<double> step_ms;
    QList<double> draw_ms;
    QElapsedTimer timer;
    for (int i = 0; i < steps; ++i) {
        timer.start();
        QTest::keyClick(&window.root, Qt::Key_Down);
        window.text_label->repaint();
        step_ms.append(elapsed_ms(timer));

        timer.start();
        window.text_label->setFont(sample_font(families.at(families.size() - 1 - i), 25));
        window.text_label->repaint();
        draw_ms.append(elapsed_ms(timer));
    }
    // Back up through the families just drawn: Qt has their faces loaded, so what is left is
    // the step itself.
    QList<double> back_ms;
    for (int i = 0; i < steps; ++i) {
        timer.start();
        QTest::keyClick(&window.root, Qt::Key_Up);
        window.text_label->repaint();
        back_ms.append(elapsed_ms(timer));
    }
    // Last, as the faces it loads could push those drawn before out of Qt's cache.
    QList<double> qt_load_ms;
    for (int i = 0; i < steps; ++i) {
        QFont unseen = window.text_label->font();
        unseen.setFamilies({families.at(families.size() / 2 + i)});
        timer.start();
        (void)QFontInfo(unseen).family();
        qt_load_ms.append(elapsed_ms(timer));
    }
    QList<double> listing_ms;
    for (int i = 0; i < 10; ++i) {
        timer.start();
        const QStringList listed = fontconfig_family_names(nullptr);
        listing_ms.append(elapsed_ms(timer));
        if (listed.size() != families.size())
            return 1;
    }
    std::printf("steps %.2f %.2f %.2f %.2f %.2f %.2f\n", percentile(step_ms, 0.5),
                percentile(step_ms, 0.99), percentile(draw_ms, 0.5), percentile(listing_ms, 0.5),
                percentile(back_ms, 0.5), percentile(qt_load_ms, 0.5));
    return 0;
}

// Child: prints "burst <ms> <agree>": `presses` Down presses typed into the window through
// the X server 1 ms apart; how long after the last press the sample was drawn in the family
// that many steps on (0 when it was drawn before the typing program had ended), and 1 when
// caption and sample then agree.
int run_burst(int argc, char** argv) {
    constexpr int presses = 200;
    QApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    show_and_wait(window.root);
    const QStringList families = window.platform.installed_families();
    if (families.size() < presses + 2) {
        std::printf("burst - -\n");
        return 0;
    }
    window.font_family->set(families.first());
    update_font(window);
    window.text_label->repaint();
    const QString& expected = families.at(presses);

    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> typed_ns{-1};
    qint64 drawn_ns = -1;
    struct DrawnFamily : QObject {
        std::function<void()> on_paint;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                on_paint();
            return false;
        }
    } drawn;
    drawn.on_paint = [&] {
        if (drawn_ns < 0 && QFontInfo(window.text_label->font()).family() == expected)
            drawn_ns = clock.nsecsElapsed();
    };
    window.text_label->installEventFilter(&drawn);

    QStringList command{QStringLiteral("xdotool key --delay 1")};
    for (int i = 0; i < presses; ++i)
        command.append(QStringLiteral("Down"));
    const QByteArray typing = command.join(u' ').toUtf8();
    std::thread typist([&] {
        const int status = std::system(typing.constData());
        typed_ns = status == 0 ? clock.nsecsElapsed() : 0;
    });
    QDeadlineTimer deadline(20000);
    while ((typed_ns < 0 || drawn_ns < 0) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    typist.join();
    QCoreApplication::processEvents();
    const bool agree = window.font_family->get() == expected &&
                       window.font_select->caption() == expected &&
                       QFontInfo(window.text_label->font()).family() == expected;
    if (drawn_ns < 0)
        std::printf("burst - %d\n", agree ? 1 : 0);
    else
        std::printf("burst %.1f %d\n", double(qMax<qint64>(0, drawn_ns - typed_ns)) / 1e6,
                    agree ? 1 : 0);
    return 0;
}

// Child: prints "redraw <MB before> <MB after> <ms first> <ms last> <registrations>": the
// first installed family redrawn at another size 10,000 times, with resident memory before and
// after and the mean cost of the first and last 1,000 redraws.
int run_redraw(int argc, char** argv) {
    constexpr int redraws = 10000;
    constexpr int window_size = 1000;
    QApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    show_and_wait(window.root);
    const QStringList families = window.platform.installed_families();
    if (families.isEmpty()) {
        std::printf("redraw - - - - -\n");
        return 0;
    }
    window.font_family->set(families.first());
    update_font(window);
    window.text_label->repaint();
    const long before_kb = memory_kb(Memory::resident);
    QElapsedTimer timer;
    double first_ms = 0;
    double last_ms = 0;
    for (int i = 0; i < redraws; ++i) {
        timer.start();
        window.font_size->set(QString::number(8 + i % 52));
        update_font(window);
        window.text_label->repaint();
        const double ms = elapsed_ms(timer);
        if (i < window_size)
            first_ms += ms;
        if (i >= redraws - window_size)
            last_ms += ms;
    }
    std::printf("redraw %.1f %.1f %.3f %.3f %lld\n", double(before_kb) / 1024.0,
                double(memory_kb(Memory::resident)) / 1024.0, first_ms / window_size,
                last_ms / window_size, static_cast<long long>(font_registrations()));
    return 0;
}

// Child: prints "menu <shown ms> <rows drawn ms>" for the first opening of the family menu.
int run_menu(int argc, char** argv) {
    QApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    show_and_wait(window.root);
    QElapsedTimer timer;
    timer.start();
    window.font_select->showPopup();
    const double shown = elapsed_ms(timer);
    window.font_select->view()->viewport()->repaint();
    const double drawn = elapsed_ms(timer);
    std::printf("menu %.1f %.1f\n", shown, drawn);
    return 0;
}

// Child: prints "paste <ms>": a 1 MB text pasted into the entry until the sample has drawn it.
int run_paste(int argc, char** argv) {
    QApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    show_and_wait(window.root);
    QGuiApplication::clipboard()->setText(QString(1 << 20, QChar(u'a')));
    window.text_entry->setFocus();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(window.text_entry, Qt::Key_V, Qt::ControlModifier);
    window.text_label->repaint();
    std::printf("paste %.1f\n", elapsed_ms(timer));
    return window.text_label->text().size() == (1 << 20) ? 0 : 1;
}

struct ChildResult {
    double elapsed_ms = 0;
    QStringList fields;
};

ChildResult run_child(const QString& mode, const QString& fonts_conf) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FONTCONFIG_FILE", fonts_conf);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), {mode});
    ChildResult result;
    while (child.waitForReadyRead(60000)) {
        if (child.canReadLine()) {
            result.elapsed_ms = elapsed_ms(timer);
            result.fields = QString::fromUtf8(child.readLine()).trimmed().split(' ');
            break;
        }
    }
    child.waitForFinished(60000);
    return result;
}

// Runs a measurement three times; each figure is the median of the three.
QStringList median_fields(const QString& mode, const QString& fonts_conf) {
    QList<QStringList> runs;
    for (int i = 0; i < 3; ++i)
        runs.append(run_child(mode, fonts_conf).fields);
    QStringList medians{runs.first().value(0)};
    for (int field = 1; field < runs.first().size(); ++field) {
        QList<double> values;
        for (const QStringList& run : runs)
            values.append(run.value(field).toDouble());
        medians.append(runs.first().value(field) == "-"
                           ? QStringLiteral("-")
                           : QString::number(percentile(values, 0.5), 'f', 2));
    }
    return medians;
}

QString font_set(int count, const QString& name = {}, const QString& family_format = {}) {
    const QString folder =
        QStringLiteral(BENCH_FONT_SETS "/%1").arg(name.isEmpty() ? QString::number(count) : name);
    QStringList arguments{QStringLiteral(BENCH_SOURCE "/make_font_set.py"), folder,
                          QString::number(count)};
    if (!family_format.isEmpty())
        arguments.append(family_format);
    QProcess::execute(QStringLiteral(BENCH_PYTHON), arguments);
    return folder + "/fonts.conf";
}

QString ratio(double value, double base) {
    return base > 0 ? QString::number(value / base, 'f', 2) : QStringLiteral("-");
}

int run_all(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    struct Row {
        int families;
        double startup_ms;
        double floor_ms;
        long peak_kb;
        QStringList step;
        QStringList burst;
        QStringList menu;
    };
    QList<Row> rows;
    QString paste_ms;
    for (const int count : family_counts()) {
        const QString conf = font_set(count);
        run_child("startup", conf); // warm the file cache
        run_child("floor", conf);
        QList<double> startups;
        QList<double> floors;
        QList<double> peaks;
        for (int i = 0; i < 5; ++i) {
            const ChildResult started = run_child("startup", conf);
            startups.append(started.elapsed_ms);
            peaks.append(started.fields.value(1).toDouble());
            floors.append(run_child("floor", conf).elapsed_ms);
        }
        paste_ms = median_fields("paste", conf).value(1); // the largest set's figure stays
        rows.append({count, percentile(startups, 0.5), percentile(floors, 0.5),
                     long(percentile(peaks, 0.5)), median_fields("steps", conf),
                     median_fields("burst", conf), median_fields("menu", conf)});
    }
    const QStringList redraw =
        run_child("redraw", font_set(1, "bracket", "Bench [Bracket] %05d")).fields;

    const double startup_at_0 = rows.first().startup_ms;
    const long peak_at_0 = rows.first().peak_kb;
    double step_at_500 = 0;
    for (const Row& row : rows) {
        if (row.families == 500)
            step_at_500 = row.step.value(1).toDouble();
    }
    out << "families | start-up ms | Qt floor ms | start-up / floor | start-up / at 0 |"
           " peak MB (KB/family over 0) | step median ms | step p99 ms | step / at 500 |"
           " new family drawn ms | Qt's own load of a new face ms | fresh listing ms |"
           " step back to a drawn family ms | 200 "
           "presses: drawn after last ms | menu "
           "shown ms |"
           " menu rows drawn ms\n";
    out << "---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"
           " ---: | ---: | ---: | ---:\n";
    for (const Row& row : rows) {
        out << row.families << " | " << QString::number(row.startup_ms, 'f', 0) << " | "
            << QString::number(row.floor_ms, 'f', 0) << " | " << ratio(row.startup_ms, row.floor_ms)
            << " | " << ratio(row.startup_ms, startup_at_0) << " | "
            << QString::number(double(row.peak_kb) / 1024.0, 'f', 1) << " ("
            << (row.families
                    ? QString::number(double(row.peak_kb - peak_at_0) / row.families, 'f', 2)
                    : QStringLiteral("-"))
            << ") | " << row.step.value(1) << " | " << row.step.value(2) << " | "
            << (row.step.value(1) == "-" ? QStringLiteral("-")
                                         : ratio(row.step.value(1).toDouble(), step_at_500))
            << " | " << row.step.value(3) << " | " << row.step.value(6) << " | "
            << row.step.value(4) << " | " << row.step.value(5) << " | " << row.burst.value(1)
            << (row.burst.value(2).toDouble() == 1 || row.burst.value(2) == "-"
                    ? QString()
                    : QStringLiteral(" (caption and sample disagree)"))
            << " | " << row.menu.value(1) << " | " << row.menu.value(2) << "\n";
    }
    out << "\n1 MB pasted into the entry, until the sample has drawn it (" << rows.last().families
        << " families): " << paste_ms << " ms\n";
    out << "10,000 redraws (size changes) of the family \"Bench [Bracket] 00001\": resident "
        << redraw.value(1) << " MB before, " << redraw.value(2) << " MB after; " << redraw.value(3)
        << " ms per redraw over the first 1,000, " << redraw.value(4)
        << " ms over the last 1,000; font files given to Qt: " << redraw.value(5) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    int no_arguments = 1;
    if (mode == "startup")
        return run_startup(no_arguments, argv);
    if (mode == "floor")
        return run_floor(no_arguments, argv);
    if (mode == "steps")
        return run_steps(no_arguments, argv);
    if (mode == "burst")
        return run_burst(no_arguments, argv);
    if (mode == "menu")
        return run_menu(no_arguments, argv);
    if (mode == "paste")
        return run_paste(no_arguments, argv);
    if (mode == "redraw")
        return run_redraw(no_arguments, argv);
    return run_all(argc, argv);
}
