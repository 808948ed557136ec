// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QObject>
#include <QString>

class QLabel;

// An observable text value owned by the window. Every control bound to it shows the
// current value and follows each set() at once.
class TextVariable : public QObject {
    Q_OBJECT
public:
    TextVariable(QString initial, QObject* owner);

    QString get() const { return value_; }
    void set(const QString& value);

signals:
    void changed(const QString& value);

private:
    QString value_;
};

// Makes `label` show the variable's value, as plain text, now and after every set().
void show_variable(QLabel* label, TextVariable* variable);
