// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/preview_handlers.h"

#include "app/main_window.h"
#include "controls/sample_label.h"
#include "controls/text_variable.h"
#include "fonts/drawable_family.h"
#include "fonts/family_stepping.h"

#include <QLineEdit>

void update_font(MainWindow& window) {
    const QString selected_font = window.font_family->get();
    bool is_number = false;
    const int selected_size = window.font_size->get().toInt(&is_number);
    if (!is_number || selected_size <= 0)
        return;
    window.text_label->setFont(sample_font(selected_font, selected_size));
}

void change_font_with_arrows(MainWindow& window, Qt::Key key) {
    // Read afresh at each press: the system lister answers from its last listing only while
    // the system's fonts are unchanged since, which it checks at every call.
    const QStringList fonts = window.platform.installed_families();
    const qsizetype step = key == Qt::Key_Up ? -1 : 1;
    const std::optional<QString> new_family =
        stepped_family(fonts, window.font_family->get(), step);
    if (!new_family)
        return;
    window.font_family->set(*new_family);
    update_font(window);
}

void update_text(MainWindow& window) {
    window.text_label->copy_text(window.text_entry->text());
}
