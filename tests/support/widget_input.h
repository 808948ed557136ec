// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// What widget tests send a widget as a user or another program would, with or without the
// main window.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QString>

// The offscreen platform warns about every window feature it lacks (raise, keyboard grabs);
// those warnings say nothing about Typarium, so they are kept out of the test output.
inline void quiet_offscreen_platform_warnings() {
    static const QtMessageHandler next = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.startsWith(QLatin1String("This plugin does not support")))
                next(type, context, message);
        });
}

// Drags `data` over `target` and drops it at `at`, as another program would.
inline void drop_onto(QWidget* target, QMimeData& data, QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// `characters` characters of sample text (a multiple of 16), in words of the fixture fonts'
// letters.
inline QString sample_of(int characters) {
    return QStringLiteral("Typarium sample ").repeated(characters / 16);
}
