// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/text_variable.h"

#include <QLabel>

// Holds one string and passes each value it is set to, even an equal one, to connected labels
// through changed().
TextVariable::TextVariable(QString initial, QObject* owner)
    : QObject(owner)
    , value_(std::move(initial)) {}

void TextVariable::set(const QString& value) {
    value_ = value;
    emit changed(value_);
}

void show_variable(QLabel* label, TextVariable* variable) {
    label->setTextFormat(Qt::PlainText);
    label->setText(variable->get());
    // Qt drops the connection when either object is destroyed.
    QObject::connect(variable, &TextVariable::changed, label, &QLabel::setText);
}
