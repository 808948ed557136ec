// Measures how Typarium holds up with many installed families and prints one table.
// Without arguments it generates font sets of 0, 500, 2,000 and 5,000 families and runs itself
// once per measurement, each run in a fresh process that sees one font set only.

#include "app/application_setup.h"
#include "app/bound_combo_box.h"
#include "app/main_window.h"
#include "app/preview_handlers.h"
#include "app/text_variable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <fontconfig/fontconfig.h>

namespace {

QList<int> family_counts() {
    QList<int> counts;
    for (const QString& count : qEnvironmentVariable("BENCH_FAMILY_COUNTS", "0 500 2000 5000")
                                    .split(' ', Qt::SkipEmptyParts))
        counts.append(count.toInt());
    return counts;
}
constexpr int steps = 100;

long peak_memory_kb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

double percentile(QList<double> values, double share) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(qMin(values.size() - 1, int(share * values.size())));
}

void show_and_wait(QWidget& window) {
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
}

// Child: prints "painted <peak kB>" once the window has painted itself, and exits.
int run_startup(int argc, char** argv) {
    QApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    struct FirstPaint : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint) {
                QMetaObject::invokeMethod(
                    qApp,
                    [] {
                        std::printf("painted %ld\n", peak_memory_kb());
                        std::fflush(stdout);
                        QCoreApplication::exit(0);
                    },
                    Qt::QueuedConnection);
                return false;
            }
            return false;
        }
    } first_paint;
    window.root.installEventFilter(&first_paint);
    window.root.show();
    return app.exec();
}

QStringList list_families_with_fontconfig() {
    QStringList names;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, properties);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            names.append(QString::fromUtf8(reinterpret_cast<const char*>(family)));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    return names;
}

// Child: prints "steps <median> <p99> <mandatory median>" in milliseconds.
int run_steps(int argc, char** argv) {
    QApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    show_and_wait(window.root);
    const QStringList families = window.platform.installed_families();
    if (families.size() < 2 * steps + 2) {
        std::printf("steps - - -\n");
        return 0;
    }
    window.font_family->set(families.first());
    update_font(window);
    window.text_label->repaint();

    // A step and the work no implementation can skip, one after the other, so both see the
    // same machine: list the families once and draw the sample once in a family not drawn
    // before (taken from the end of the list, which the steps never reach).
    QList<double> step_ms;
    QList<double> mandatory_ms;
    QElapsedTimer timer;
    for (int i = 0; i < steps; ++i) {
        timer.start();
        QTest::keyClick(&window.root, Qt::Key_Down);
        window.text_label->repaint();
        step_ms.append(timer.nsecsElapsed() / 1e6);

        timer.start();
        const QStringList listed = list_families_with_fontconfig();
        QFont font(listed.value(listed.size() - 1 - i));
        font.setPointSize(25);
        window.text_label->setFont(font);
        window.text_label->repaint();
        mandatory_ms.append(timer.nsecsElapsed() / 1e6);
    }
    std::printf("steps %.2f %.2f %.2f\n", percentile(step_ms, 0.5), percentile(step_ms, 0.99),
                percentile(mandatory_ms, 0.5));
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
    const double shown = timer.nsecsElapsed() / 1e6;
    window.font_select->view()->viewport()->repaint();
    const double drawn = timer.nsecsElapsed() / 1e6;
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
    std::printf("paste %.1f\n", timer.nsecsElapsed() / 1e6);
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
            result.elapsed_ms = timer.nsecsElapsed() / 1e6;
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

QString font_set(int count) {
    const QString folder = QStringLiteral(BENCH_FONT_SETS "/%1").arg(count);
    QProcess::execute(
        QStringLiteral(BENCH_PYTHON),
        {QStringLiteral(BENCH_SOURCE "/make_font_set.py"), folder, QString::number(count)});
    return folder + "/fonts.conf";
}

int run_all(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    struct Row {
        int families;
        double startup_ms;
        long peak_kb;
        QStringList step;
        QStringList menu;
    };
    QList<Row> rows;
    QString paste_ms;
    for (const int count : family_counts()) {
        const QString conf = font_set(count);
        run_child("startup", conf); // warm the file cache
        QList<double> startups;
        QList<double> peaks;
        for (int i = 0; i < 5; ++i) {
            const ChildResult started = run_child("startup", conf);
            startups.append(started.elapsed_ms);
            peaks.append(started.fields.value(1).toDouble());
        }
        paste_ms = median_fields("paste", conf).value(1); // the largest set's figure stays
        rows.append({count, percentile(startups, 0.5), long(percentile(peaks, 0.5)),
                     median_fields("steps", conf), median_fields("menu", conf)});
    }

    const double startup_at_0 = rows.first().startup_ms;
    const long peak_at_0 = rows.first().peak_kb;
    out << "families | start-up ms (x at 0) | peak MB (KB/family over 0) | step median ms |"
           " step p99 ms | mandatory ms | step/mandatory | menu shown ms | menu rows drawn ms\n";
    out << "---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---:\n";
    for (const Row& row : rows) {
        const double step_median = row.step.value(1).toDouble();
        const double mandatory = row.step.value(3).toDouble();
        out << row.families << " | " << QString::number(row.startup_ms, 'f', 0) << " ("
            << QString::number(row.startup_ms / startup_at_0, 'f', 2) << ") | "
            << QString::number(row.peak_kb / 1024.0, 'f', 1) << " ("
            << (row.families
                    ? QString::number(double(row.peak_kb - peak_at_0) / row.families, 'f', 2)
                    : QStringLiteral("-"))
            << ") | " << row.step.value(1) << " | " << row.step.value(2) << " | "
            << row.step.value(3) << " | "
            << (mandatory > 0 ? QString::number(step_median / mandatory, 'f', 2)
                              : QStringLiteral("-"))
            << " | " << row.menu.value(1) << " | " << row.menu.value(2) << "\n";
    }
    out << "\n1 MB pasted into the entry, until the sample has drawn it (" << rows.last().families
        << " families): " << paste_ms << " ms\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    int no_arguments = 1;
    if (mode == "startup")
        return run_startup(no_arguments, argv);
    if (mode == "steps")
        return run_steps(no_arguments, argv);
    if (mode == "menu")
        return run_menu(no_arguments, argv);
    if (mode == "paste")
        return run_paste(no_arguments, argv);
    return run_all(argc, argv);
}
