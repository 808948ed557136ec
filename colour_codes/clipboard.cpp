// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "colour_codes/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool copy_to_clipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text, QClipboard::Clipboard);
#ifdef Q_OS_WIN
    // Qt's Windows clipboard drops its data when the system refused it, so it owns the
    // clipboard only after a copy that took.
    return clipboard->ownsClipboard();
#else
    return true;
#endif
}
