// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/mode_handlers.h"

#include "app/main_window.h"
#include "appearance/mode_colors.h"
#include "appearance/widget_colors.h"
#include "controls/bound_combo_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWindow>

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
