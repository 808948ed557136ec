// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The bare Qt sampler the real-font benchmark measures Typarium beside: a 600x400 window with a
// drop-down of Qt's families, an entry, and a label that takes the entry's text at each key
// release. Qt falls back as it likes and nothing is checked. No Typarium code.
// usage: bare_sampler startup | paste FILE | left FILE CHARACTERS (see typing_session.h)

#include "typing_session.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

namespace {

struct KeyRelease : QObject {
    QLineEdit* entry = nullptr;
    QLabel* label = nullptr;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease)
            label->setText(entry->text());
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    TimedApplication app(argc, argv);
    QWidget window;
    QVBoxLayout layout(&window);
    auto* families = new QComboBox(&window);
    families->addItems(QFontDatabase::families());
    auto* entry = new QLineEdit(&window);
    // As long as Typarium's entry takes, for the 1 MB text.
    entry->setMaxLength(std::numeric_limits<int>::max());
    auto* label = new QLabel(QStringLiteral("Sample Text"), &window);
    label->setTextFormat(Qt::PlainText);
    layout.addWidget(families);
    layout.addWidget(entry);
    layout.addWidget(label, 1);
    window.resize(600, 400);
    KeyRelease release;
    release.entry = entry;
    release.label = label;
    entry->installEventFilter(&release);
    return run_session(app, window, entry, QCoreApplication::arguments().mid(1));
}
