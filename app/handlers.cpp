// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// The window's handlers, declared with its state in app/main_window.h.

#include "app/main_window.h"
#include "appearance/mode_colors.h"
#include "appearance/widget_colors.h"
#include "colour_codes/color_lines.h"
#include "controls/bound_combo_box.h"
#include "controls/sample_label.h"
#include "controls/text_variable.h"
#include "faces/drawable_family.h"
#include "fonts/family_stepping.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWindow>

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

void update_color(MainWindow& window) {
    const std::optional<QString> picked = window.platform.pick_color(&window.root);
    if (!picked)
        return;
    set_text_color(window.text_label, QColor::fromString(*picked));
    update_color_codes(window, *picked);
}

void update_color_codes(MainWindow& window, const QString& color_code) {
    const std::optional<ColorLines> lines = color_lines(color_code);
    if (!lines)
        return;
    window.color_rgb->set(lines->rgb);
    window.color_hex->set(lines->hex);
}

void toggle_mode(MainWindow& window) {
    window.dark_mode = !window.dark_mode;
    update_mode(window);
}

void update_mode(MainWindow& window) {
    // The application palette is never changed by restyling widgets, so its button colour
    // is still the platform's own.
    const QColor system_button_face = QGuiApplication::palette().color(QPalette::Button);
    const ModeColors colors = mode_colors(window.dark_mode, system_button_face);

    set_colors(&window.root, colors.window_background, std::nullopt);
    set_colors(window.text_entry, colors.control_background, colors.text);
    set_colors(window.text_label, colors.window_background, colors.text);
    for (QWidget* control :
         {static_cast<QWidget*>(window.color_button), static_cast<QWidget*>(window.mode_button),
          static_cast<QWidget*>(window.font_select), static_cast<QWidget*>(window.font_size_select),
          static_cast<QWidget*>(window.copy_font_button)})
        set_colors(control, colors.control_background, colors.text);
    for (QFrame* frame : {window.rgb_frame, window.hex_frame}) {
        set_colors(frame, QColor(always_white), std::nullopt);
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            set_colors(child, colors.control_background, colors.text);
    }
    update_title_bar(window);
}

void update_title_bar(MainWindow& window) {
    // Before the native window exists there is no frame to ask for; its creation asks.
    if (QWindow* native_window = window.root.windowHandle();
        native_window && window.root.internalWinId())
        window.platform.title_bar(*native_window, window.dark_mode);
}
