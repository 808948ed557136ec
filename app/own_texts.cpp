// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/own_texts.h"

#include "controls/text_variable.h"
#include "faces/faces_for_text.h"

#include <QLabel>

namespace {

// Empty until leave_out_of_own_texts is called, and own_text then returns every text unchanged.
QString& left_out_characters() {
    static QString characters;
    return characters;
}

void show_value(QLabel* label, const QString& value) {
    const QString shown = own_text(value);
    label->setText(shown);
    // An empty accessible name lets Qt fall back on the label's text, and also clears a name left
    // by an earlier value.
    label->setAccessibleName(shown == value ? QString() : value);
}

} // namespace

void leave_out_of_own_texts(const QString& characters) {
    // Replaces the earlier set and does not refresh texts already shown, so prepare_application
    // calls it before the window is built.
    left_out_characters() = characters;
}

QString own_text(const QString& text) {
    if (left_out_characters().isEmpty())
        return text;
    return without_characters(text, left_out_characters());
}

void show_own_text(QLabel* label, TextVariable* variable) {
    label->setTextFormat(Qt::PlainText);
    show_value(label, variable->get());
    // With the label as context, the connection ends when the label is destroyed.
    QObject::connect(variable, &TextVariable::changed, label,
                     [label](const QString& value) { show_value(label, value); });
}
