// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Start-up and one Down step of the Windows program among many installed families, where GDI
// lists the families at every press. A Windows program; bench/run-wine.sh runs it under Wine,
// whose GDI is not Windows', so its figures are Wine's.
// usage: wine_bench FONT_FOLDER      (every .ttf in it is installed for this process)
//
// Prints one row: the fonts installed; the families the window's drop-down was filled with
// at start-up, Qt's font database knows and GDI lists at each step; the times (start-up also
// in its four parts); and how many steps, Down and back Up, read GDI's listing once and drew
// the sample in the family stepped to. Exits with 1 when a step did not, as the figures would
// then not be those of a step.

#include "app/main_window.h"
#include "controls/bound_combo_box.h"
#include "controls/text_variable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <windows.h>

namespace {

constexpr int down_steps = 9;

double milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

int install_fonts(const QDir& folder) {
    int installed = 0;
    for (const QString& file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        const std::wstring path = QDir::toNativeSeparators(folder.filePath(file)).toStdWString();
        installed += AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr) > 0 ? 1 : 0;
    }
    return installed;
}

// The system's lister, counting its calls and the time they take.
struct TimedListings {
    int calls = 0;
    double milliseconds = 0;
    qsizetype last_size = 0;
};

FamilyLister timed(FamilyLister lister, TimedListings& listings) {
    return [lister = std::move(lister), &listings] {
        QElapsedTimer timer;
        timer.start();
        QStringList families = lister();
        listings.milliseconds += milliseconds(timer);
        ++listings.calls;
        listings.last_size = families.size();
        return families;
    };
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

struct Steps {
    QList<double> times;         // key handled and window repainted
    QList<double> listing_times; // GDI's listing within each
    int checked = 0;             // steps that read the listing once and drew the new family
};

// `count` presses of `key`, each timed from the handler to the repainted window.
Steps run_steps(MainWindow& window, const TimedListings& listings, Qt::Key key, int count) {
    Steps steps;
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        const TimedListings before = listings;
        timer.start();
        change_font_with_arrows(window, key);
        window.root.repaint();
        steps.times.append(milliseconds(timer));
        steps.listing_times.append(listings.milliseconds - before.milliseconds);
        const QString family = window.font_family->get();
        const QString drawn = QFontInfo(window.text_label->drawn_font()).family();
        if (listings.calls == before.calls + 1 && drawn == name_known_to_system(family))
            ++steps.checked;
        else
            std::fprintf(stderr, "step to \"%s\": %d listings read, drawn in \"%s\"\n",
                         qPrintable(family), listings.calls - before.calls, qPrintable(drawn));
    }
    return steps;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: wine_bench FONT_FOLDER\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const int installed = install_fonts(QDir(QString::fromLocal8Bit(argv[1])));
    const double installing = milliseconds(timer);

    // Start-up in four parts, each of which the window's first showing would do anyway, done
    // first here to time them apart: Qt started; Qt's font database filled; a first, bare
    // window shown (Wine's desktop and Qt's windowing set up); the window built and shown.
    TimedListings listings;
    timer.restart();
    QApplication application(argc, argv);
    const double qt_started = milliseconds(timer);
    const qsizetype qt_families = QFontDatabase::families().size();
    const double qt_fonts_read = milliseconds(timer) - qt_started;
    timer.restart();
    {
        QLabel label(QStringLiteral("Typarium"));
        label.show();
        QCoreApplication::processEvents();
    }
    const double first_window = milliseconds(timer);
    timer.restart();
    Platform platform = system_platform();
    platform.installed_families = timed(std::move(platform.installed_families), listings);
    MainWindow window(std::move(platform));
    window.root.show();
    QCoreApplication::processEvents();
    const double window_shown = milliseconds(timer);
    const double start_up = qt_started + qt_fonts_read + first_window + window_shown;
    const int menu_entries = window.font_select->count();

    // Down steps, each to a family not drawn before, then Up steps back over them.
    window.font_family->set(window.font_select->itemText(0));
    const Steps down = run_steps(window, listings, Qt::Key_Down, down_steps);
    const Steps up = run_steps(window, listings, Qt::Key_Up, down_steps - 1);
    const int checked = down.checked + up.checked;
    std::printf("%7d %7d %7lld %7lld %10.0f %11.0f %9.0f %9.0f %9.0f %9.0f %11.1f %12.1f %11.1f "
                "%9.1f %5d/%d\n",
                installed, menu_entries, static_cast<long long>(qt_families),
                static_cast<long long>(listings.last_size), installing, start_up, qt_started,
                qt_fonts_read, first_window, window_shown, median(down.times),
                *std::max_element(down.times.cbegin(), down.times.cend()),
                median(down.listing_times), median(up.times), checked, 2 * down_steps - 1);
    std::fflush(stdout);
    return checked == 2 * down_steps - 1 ? 0 : 1;
}
