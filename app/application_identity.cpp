// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/application_identity.h"

#include <QGuiApplication>
#include <QIcon>

void take_application_identity() {
    // Without it the app id and the X11 class would follow the program file's name.
    QGuiApplication::setApplicationName(QStringLiteral("Typarium"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.typarium.Typarium"));
#ifdef Q_OS_WIN
    // qtbase alone draws no SVG: Windows builds carry the same drawing as an .ico of every
    // size the desktop uses (packaging/windows/windows.cmake).
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/typarium.ico")));
#else
    // The same scalable icon the desktop entry names; drawn by Qt's svg plugins.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.typarium.Typarium.svg")));
#endif
}
