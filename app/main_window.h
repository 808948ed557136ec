// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "colour_codes/clipboard.h"
#include "colour_codes/color_picker.h"
#include "controls/sample_label.h"
#include "platform/font_families.h"
#include "platform/title_bar.h"

#include <QString>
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

// The main window and all state of the run, in the order it is created. The handlers below
// are plain functions over this (app/handlers.cpp); they read what they need when their event
// arrives.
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

// Draws the sample in the family and size the two drop-downs show.
void update_font(MainWindow& window);

// Steps `font_family` to the previous (Qt::Key_Up) or next (Qt::Key_Down) installed family,
// wrapping round, and redraws the sample. A name the system reports more than once is one
// stop, at its first occurrence, so that every family is reached. Does nothing while the
// current family is not installed.
void change_font_with_arrows(MainWindow& window, Qt::Key key);

// Copies the entry's whole text into the sample.
void update_text(MainWindow& window);

// Lets the user pick the sample's text colour and shows it in the RGB and hex lines.
// Cancelling the picker changes nothing.
void update_color(MainWindow& window);

// Sets the RGB and hex lines from a colour text; leaves both as they are for a text that
// is not "#" and six hexadecimal digits.
void update_color_codes(MainWindow& window, const QString& color_code);

// Switches between the dark and the light look.
void toggle_mode(MainWindow& window);

// Paints the window, its title bar and its controls in the palette of the current mode.
void update_mode(MainWindow& window);

// Asks for the title bar of the current mode again, once the window system may have drawn it
// in a look of its own.
void update_title_bar(MainWindow& window);

// Gives the sample, the two colour lines and "Choose Color" tooltips and accessible
// descriptions, made only when asked for (app/preview_tooltips.cpp).
void explain_preview(MainWindow& window);
