// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Measures Typarium beside the bare Qt sampler (bare_sampler.cpp) on a real font collection
// (Debian's Noto, Liberation and DejaVu packages) and on 3,001 fonts each covering its own
// slice of Unicode, and prints one table. Without arguments it makes the font sets and the
// texts, then runs both programs once per measurement, one after the other, each in a fresh
// process that sees one font set only; with `startup`, `paste FILE` or `left FILE
// CHARACTERS` it is Typarium's side of one measurement (typing_session.h).

#include "app/application_setup.h"
#include "app/main_window.h"
#include "typing_session.h"

#include <QDir>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

const QString font_sets = QStringLiteral(BENCH_FONT_SETS);
constexpr int slice_fonts = 3000; // and one font of Latin

// A run still going after this long is stopped, and its figures shown as more than that.
int child_timeout_ms() {
    return qEnvironmentVariable("BENCH_CHILD_TIMEOUT_S", "120").toInt() * 1000;
}

int run_typarium(int argc, char** argv) {
    TimedApplication app(argc, argv);
    prepare_application();
    MainWindow window(system_platform());
    return run_session(app, window.root, window.text_entry, QCoreApplication::arguments().mid(1));
}

struct Figures {
    QList<double> values; // the fields after the mode
    bool sound = true;    // exit status 0: the entry held what was pasted and typed
    bool stopped = false; // still running after child_timeout_ms()
};

Figures run_child(const QString& program, const QStringList& arguments, const QString& conf) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FONTCONFIG_FILE", conf);
    environment.insert("BENCH_LAUNCH_NS", QString::number(monotonic_ns()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    Figures figures;
    if (!child.waitForFinished(child_timeout_ms())) {
        child.kill();
        child.waitForFinished(-1);
        figures.stopped = true;
        return figures;
    }
    figures.sound = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
        QStringList fields = line.trimmed().split(' ', Qt::SkipEmptyParts);
        if (!fields.isEmpty() && fields.first() == arguments.first()) {
            for (const QString& field : fields.mid(1))
                figures.values.append(field.toDouble());
        }
    }
    if (figures.values.isEmpty())
        figures.sound = false;
    return figures;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Each figure of a measurement, the median over its runs, for both programs.
struct Side {
    QList<QList<double>> runs;
    bool sound = true;
    bool stopped = false;
    double figure(int field) const {
        QList<double> values;
        for (const QList<double>& run : runs)
            values.append(run.value(field));
        return median(values);
    }
};

struct Pair {
    Side typarium;
    Side bare;
};

// `runs` runs of each program, taken in turn, after one of each not counted (it brings the
// font files into the file cache).
Pair measure(const QStringList& arguments, const QString& conf, int runs) {
    const QString typarium = QCoreApplication::applicationFilePath();
    const QString bare = QStringLiteral(BENCH_BARE_SAMPLER);
    if (arguments.first() == QLatin1String("startup")) {
        run_child(typarium, arguments, conf);
        run_child(bare, arguments, conf);
    }
    Pair pair;
    for (int i = 0; i < runs; ++i) {
        for (auto [program, side] : {std::pair{typarium, &pair.typarium}, {bare, &pair.bare}}) {
            const Figures figures = run_child(program, arguments, conf);
            if (figures.stopped) {
                side->stopped = true;
                continue;
            }
            side->runs.append(figures.values);
            side->sound = side->sound && figures.sound;
        }
    }
    return pair;
}

QString make(const QStringList& command) {
    if (QProcess::execute(command.first(), command.mid(1)) != 0)
        qFatal("failed: %s", qPrintable(command.join(' ')));
    return {};
}

int run_all(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString real = font_sets + "/real";
    const QString slices = font_sets + "/slices";
    make({QStringLiteral("bash"), QStringLiteral(BENCH_SOURCE "/make_real_font_set.sh"), real});
    make({QStringLiteral(BENCH_PYTHON), QStringLiteral(BENCH_SOURCE "/make_slice_set.py"), slices,
          QString::number(slice_fonts)});
    make({QStringLiteral(BENCH_PYTHON), QStringLiteral(BENCH_SOURCE "/make_texts.py"), font_sets});
    const QString real_conf = real + "/fonts.conf";
    const QString slice_conf = slices + "/fonts.conf";
    const QString scripts_text = font_sets + "/scripts.txt";
    const QString rare_text = slices + "/rare.txt";

    // A side whose every run was stopped shows "> the time-out"; one with some runs stopped,
    // the median of the others and the number stopped.
    const auto figure = [](const Side& side, int field) {
        if (side.runs.isEmpty())
            return QStringLiteral("> %1 s, stopped").arg(child_timeout_ms() / 1000);
        QString shown = QString::number(side.figure(field), 'f', 1);
        if (side.stopped)
            shown += QStringLiteral(" (some runs stopped at %1 s)").arg(child_timeout_ms() / 1000);
        if (!side.sound)
            shown += QStringLiteral(" (entry wrong)");
        return shown;
    };
    const auto row = [&](const QString& fonts, const QString& what, const Pair& pair, int field) {
        const bool both = !pair.bare.runs.isEmpty() && !pair.typarium.runs.isEmpty();
        const double bare = pair.bare.figure(field);
        out << fonts << " | " << what << " | " << figure(pair.bare, field) << " | "
            << figure(pair.typarium, field) << " | "
            << (both && bare > 0 ? QString::number(pair.typarium.figure(field) / bare, 'f', 2)
                                 : QStringLiteral("-"))
            << "\n";
        out.flush();
    };
    const QString real_name = QStringLiteral("real (Noto, Liberation, DejaVu)");
    const QString slice_name = QStringLiteral("%1 slices and Latin").arg(slice_fonts);

    const Pair real_start = measure({"startup"}, real_conf, 5);
    out << "\n(families in Qt's font database: " << real_start.bare.figure(1) << " real, ";
    const Pair slice_start = measure({"startup"}, slice_conf, 3);
    out << slice_start.bare.figure(1) << " slices)\n";
    out << "fonts | measure | bare Qt ms | Typarium ms | Typarium / bare\n";
    out << "--- | --- | ---: | ---: | ---:\n";
    out.flush();
    row(real_name, "start-up: window shown, loop quiet", real_start, 0);
    const Pair real_paste = measure({"paste", scripts_text}, real_conf, 3);
    row(real_name, "2 KB in 40 scripts pasted", real_paste, 0);
    row(real_name, "a typed character after it (median of 5)", real_paste, 1);
    row(real_name, "the slowest of the 5 typed", real_paste, 2);

    row(slice_name, "start-up: window shown, loop quiet", slice_start, 0);
    const Pair rare_paste = measure({"paste", rare_text}, slice_conf, 3);
    row(slice_name, "2 KB of 716 rare characters pasted", rare_paste, 0);
    row(slice_name, "a typed character after it (median of 5)", rare_paste, 1);
    row(slice_name, "the slowest of the 5 typed", rare_paste, 2);
    for (const auto& [name, characters] :
         {std::pair{QStringLiteral("200 KB"), 200 * 1024}, {QStringLiteral("1 MB"), 1 << 20}}) {
        const Pair left = measure({"left", rare_text, QString::number(characters)}, slice_conf, 1);
        row(slice_name, QStringLiteral("%1 of the rare text pasted").arg(name), left, 0);
        row(slice_name, QStringLiteral("a Left press in it (median of 5)"), left, 1);
        row(slice_name, QStringLiteral("the slowest of the 5 Left presses"), left, 2);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1)
        return run_typarium(argc, argv);
    return run_all(argc, argv);
}
