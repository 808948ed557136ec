// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/copy_handlers.h"

#include "app/own_texts.h"
#include "controls/passing_message.h"

#include <QLoggingCategory>
#include <QPushButton>
#include <QString>

namespace {
// With this threshold, info lines are dropped unless a logging rule turns them on for
// "typarium.copy".
Q_LOGGING_CATEGORY(copy_log, "typarium.copy", QtWarningMsg)
}

void copy_from_button(const ClipboardWriter& copy, QPushButton* button, const QString& text) {
    if (copy(text)) {
        clear_passing_message(button);
        return;
    }
    // own_text drops the characters no passing face can draw, so log and button carry the same
    // shortened message.
    const QString message = own_text(QString::fromUtf16(clipboard_in_use_message));
    qCInfo(copy_log) << "nothing copied, said at" << button->objectName() << ":" << message;
    show_passing_message(button, message);
}
