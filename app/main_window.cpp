// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/main_window.h"

#include "app/copy_row.h"
#include "app/own_texts.h"
#include "app/window_layout.h"
#include "appearance/mode_colors.h"
#include "appearance/widget_colors.h"
#include "colour_codes/color_lines.h"
#include "controls/bound_combo_box.h"
#include "controls/bound_combo_box_accessible.h"
#include "controls/family_menu.h"
#include "controls/key_release.h"
#include "controls/long_text_entry.h"
#include "controls/long_text_entry_accessible.h"
#include "controls/sample_label.h"
#include "controls/text_variable.h"
#include "faces/drawable_family.h"
#include "fonts/font_sizes.h"
#include "platform/frame_reset.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <limits>

namespace {

constexpr int control_margin = 10;
constexpr int copy_row_margin = 2;

// A button whose caption is one of the program's own texts; screen readers read it whole.
QPushButton* push_button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(own_text(caption), parent);
    button->setObjectName(QLatin1String(name));
    // The two differ only when own_text left characters out; otherwise the button's own text
    // serves screen readers.
    if (button->text() != caption)
        button->setAccessibleName(caption);
    return button;
}

QFrame* copy_row_frame(const char* name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    // create_copy_button derives its children's names from this one, so it is set before the frame
    // is handed over.
    frame->setObjectName(QLatin1String(name));
    set_colors(frame, QColor(always_white), std::nullopt);
    return frame;
}

} // namespace

Platform system_platform() {
    // Only the first two members are given; copy_text and title_bar keep the defaults declared in
    // Platform.
    return {system_font_families(), pick_color_with_dialog};
}

// The handlers capture `this` and the copy rows refer to platform.copy_text, so the object must
// stay where it was built. `platform` is declared before `root` and so is destroyed after it,
// which keeps that reference valid as long as the widgets exist.
MainWindow::MainWindow(Platform platform_)
    : platform(std::move(platform_)) {
    // Both come before the first drop-down and entry are created, so neither kind of control
    // exists without its accessibility support installed.
    install_bound_combo_box_accessibility();
    install_long_text_entry_accessibility();

    root.setObjectName(QStringLiteral("root"));
    root.setWindowTitle(own_text(QStringLiteral("Typarium")));
    root.resize(600, 400);
    WindowLayout layout(&root);

    // update_mode is not called during construction: until the mode is first toggled, the controls
    // keep the colours set below or their platform defaults.
    dark_mode = false;

    // The box paints this variable's text rather than a list entry, so "Arial" is shown even when
    // the system has no such family.
    font_family = new TextVariable(QStringLiteral("Arial"), &root);
    // On a choice the box first sets the variable and then runs this command, so update_font reads
    // the new family. Setting the variable from code does not run it, which is why
    // change_font_with_arrows calls update_font itself.
    font_select = new BoundComboBox(
        font_family, platform.installed_families(), [this] { update_font(*this); }, &root);
    font_select->setObjectName(QStringLiteral("font_select"));
    font_select->setAccessibleName(QStringLiteral("Font family"));
    // The width follows the minimum of 24 characters set next, not the longest family name, so Qt
    // need not measure every entry and one long name cannot widen the window.
    font_select->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    font_select->setMinimumContentsLength(24);
    present_families_in_their_faces(font_select);
    layout.place_in_column(font_select, control_margin);

    // Kept as text and parsed by update_font, which ignores anything that is not a positive whole
    // number. "25" is one of the offered sizes, 8 to 59.
    font_size = new TextVariable(QStringLiteral("25"), &root);
    font_size_select = new BoundComboBox(
        font_size, font_size_entries(), [this] { update_font(*this); }, &root);
    font_size_select->setObjectName(QStringLiteral("font_size_select"));
    font_size_select->setAccessibleName(QStringLiteral("Font size"));
    layout.place_in_column(font_size_select, control_margin);

    text_entry = new LongTextEntry(&root);
    text_entry->setObjectName(QStringLiteral("text_entry"));
    text_entry->setAccessibleName(QStringLiteral("Sample text"));
    // Qt's default limit of 32,767 characters would silently cut a long pasted text.
    text_entry->setMaxLength(std::numeric_limits<int>::max());
    layout.place_in_column(text_entry, control_margin);
    on_key_release(text_entry, [this] { update_text(*this); });

    text_label = new SampleLabel(QStringLiteral("Sample Text"), &root);
    text_label->setObjectName(QStringLiteral("text_label"));
    // Typed markup such as "<b>" must appear literally in the sample instead of being interpreted
    // as rich text.
    text_label->setTextFormat(Qt::PlainText);
    text_label->setAlignment(Qt::AlignCenter);
    // update_font has not run yet, so family and size repeat the starting values of font_family
    // and font_size; change them together.
    text_label->setFont(sample_font(QStringLiteral("Arial"), 25));
    // Black matches the "#000000" the colour lines start from below.
    set_colors(text_label, std::nullopt, QColor(Qt::black));
    layout.place_in_column(text_label, control_margin);

    color_button = push_button(QStringLiteral("Choose Color"), "color_button", &root);
    QObject::connect(color_button, &QPushButton::clicked, &root, [this] { update_color(*this); });
    layout.place_in_column(color_button, control_margin);

    copy_font_button = push_button(QStringLiteral("Copy Font Name"), "copy_font_button", &root);
    // The name comes from the variable at the click, so it is the family last chosen by menu or
    // arrow key, even if the sample is drawn in a substitute.
    QObject::connect(copy_font_button, &QPushButton::clicked, &root, [this] {
        copy_from_button(platform.copy_text, copy_font_button, font_family->get());
    });
    layout.place_in_column(copy_font_button, control_margin);

    // color_lines returns nothing for a text that is not "#" and six hexadecimal digits; this
    // literal qualifies, so the result can be dereferenced unchecked.
    const ColorLines black = *color_lines(QStringLiteral("#000000"));
    color_rgb = new TextVariable(black.rgb, &root);
    color_hex = new TextVariable(black.hex, &root);

    rgb_frame = copy_row_frame("rgb_frame", &root);
    create_copy_button(color_rgb, rgb_frame, QStringLiteral("Copy RGB line"), platform.copy_text);
    layout.place_in_column(rgb_frame, copy_row_margin);

    hex_frame = copy_row_frame("hex_frame", &root);
    create_copy_button(color_hex, hex_frame, QStringLiteral("Copy hex line"), platform.copy_text);
    layout.place_in_column(hex_frame, copy_row_margin);

    mode_button = push_button(QStringLiteral("Dark Mode"), "mode_button", &root);
    QObject::connect(mode_button, &QPushButton::clicked, &root, [this] { toggle_mode(*this); });
    layout.place_bottom_left(mode_button);

    // The arrow keys belong to the window, whichever control has the focus; an open
    // drop-down menu is a window of its own and keeps them while it is open.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        // `key` is captured by value, giving each shortcut its own direction: Up steps by -1, Down
        // by 1.
        auto* shortcut = new QShortcut(QKeySequence(key), &root);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &root,
                         [this, key] { change_font_with_arrows(*this, key); });
    }

    footer_text = new TextVariable(QStringLiteral("© the Typarium authors"), &root);
    footer_label = new QLabel(&root);
    footer_label->setObjectName(QStringLiteral("footer_label"));
    // The "©" lies outside ASCII; if no passing face has it, the label shows the rest and the
    // accessible name keeps the whole text.
    show_own_text(footer_label, footer_text);
    set_colors(footer_label, QColor(always_white), std::nullopt);
    layout.place_footer(footer_label);

    // Called once the controls it describes exist, as it reaches them through the window's
    // pointers.
    explain_preview(*this);
    // The mode is read when the reset happens, so the title bar follows later toggles too.
    on_frame_reset(&root, [this] { update_title_bar(*this); });
}
