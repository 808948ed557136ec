// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// A window with a label and a button, shown for two seconds: the baseline of what any Qt
// Widgets program writes to the user's registry and profile.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal Qt"));
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("Minimal Qt program")));
    column->addWidget(new QPushButton(QStringLiteral("Button")));
    window.resize(600, 400);
    window.show();
    QTimer::singleShot(2000, &app, &QApplication::quit);
    return app.exec();
}
