// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/settings_off_disk.h"

#include <QCoreApplication>
#include <QSettings>

void keep_settings_off_disk() {
    // Settings files go below a folder that is the program file itself: no folder can be
    // created there, so QSettings finds every file unreadable and unwritable, and creates no
    // lock or temporary file either. On Unix the native format is such a file too.
    const QString no_folder = QCoreApplication::applicationFilePath();
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, no_folder);
    }
}
