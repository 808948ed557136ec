// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "colour_codes/clipboard.h"
#include "colour_codes/color_picker.h"
#include "controls/sample_label.h"
#include "platform/font_families.h"
#include "platform/title_bar.h"

#include <QWidget>

class BoundComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TextVariable;

// What the window asks of the world outside Qt; tests hand in fixed stand-ins.
struct Platform {
    FamilyLister installed_families;
    ColorPicker pick_color;
    ClipboardWriter copy_text = copy_to_clipboard;
    TitleBarPainter title_bar = paint_title_bar;
};

Platform system_platform();

// The main window and all state of the run, in the order it is created. The handlers are
// plain functions over this; they read what they need when their event arrives.
class MainWindow {
public:
    explicit MainWindow(Platform platform);

    Platform platform;

    QWidget root;
    bool dark_mode = false;
    TextVariable* font_family = nullptr;
    BoundComboBox* font_select = nullptr;
    TextVariable* font_size = nullptr;
    BoundComboBox* font_size_select = nullptr;
    QLineEdit* text_entry = nullptr;
    SampleLabel* text_label = nullptr;
    QPushButton* color_button = nullptr;
    QPushButton* copy_font_button = nullptr;
    TextVariable* color_rgb = nullptr;
    TextVariable* color_hex = nullptr;
    QFrame* rgb_frame = nullptr;
    QFrame* hex_frame = nullptr;
    QPushButton* mode_button = nullptr;
    TextVariable* footer_text = nullptr;
    QLabel* footer_label = nullptr;
};
