// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Start-up and one Down step of the Windows program among many installed families, where GDI
// lists the families at every press. A Windows program; bench/run.sh runs it under Wine,
// whose GDI is not Windows', so its figures are Wine's.
// usage: wine_bench FONT_FOLDER      (every .ttf in it is installed for this process)

#include "app/main_window.h"
#include "app/preview_handlers.h"
#include "controls/text_variable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <windows.h>

namespace {

constexpr int steps = 9;

double milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: wine_bench FONT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QElapsedTimer timer;
    timer.start();
    int installed = 0;
    for (const QString& file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        const std::wstring path = QDir::toNativeSeparators(folder.filePath(file)).toStdWString();
        installed += AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr) > 0 ? 1 : 0;
    }
    const double installing = milliseconds(timer);

    timer.restart();
    QApplication application(argc, argv);
    MainWindow window(system_platform());
    window.root.show();
    QCoreApplication::processEvents();
    const double start_up = milliseconds(timer);

    // One Down step: the listing read from GDI, the step, the sample's new font drawn. Each
    // step lands on a family not drawn before.
    const QStringList families = window.platform.installed_families();
    window.font_family->set(families.first());
    QList<double> times;
    for (int i = 0; i < steps; ++i) {
        timer.restart();
        change_font_with_arrows(window, Qt::Key_Down);
        window.root.repaint();
        times.append(milliseconds(timer));
    }
    std::sort(times.begin(), times.end());
    std::printf("%9d %9lld %12.0f %12.0f %12.1f %12.1f\n", installed,
                static_cast<long long>(families.size()), installing, start_up, times.at(steps / 2),
                times.last());
    return 0;
}
