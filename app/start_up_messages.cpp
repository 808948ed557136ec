// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/start_up_messages.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler released_handler = nullptr;
QList<HeldMessage>& held_messages() {
    static QList<HeldMessage> messages;
    return messages;
}

void hold_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt's only fatal message while the application object is created: no platform
        // plugin could connect. Leave before Qt aborts; nothing is left to clean up.
        std::fputs("Typarium needs a graphical session: no display could be opened\n", stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    held_messages().append({type, QByteArray(context.category), text});
}

} // namespace

void hold_start_up_messages() {
    released_handler = qInstallMessageHandler(hold_message);
}

void release_start_up_messages() {
    qInstallMessageHandler(released_handler);
    for (const HeldMessage& message : std::as_const(held_messages())) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    held_messages().clear();
}
