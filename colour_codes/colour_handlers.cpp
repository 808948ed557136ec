/*
 * A picked colour goes to the text label and, as RGB and hex lines, to two text variables of the
 * window.
 */
#include "colour_codes/colour_handlers.h"

#include "app/main_window.h"
#include "app/text_variable.h"
#include "appearance/widget_colours.h"
#include "colour_codes/colour_lines.h"

#include <QLabel>

void update_color(MainWindow& window) {
    const std::optional<QString> picked = window.platform.pick_color(&window.root);
    // Checked before the label is recoloured, so a cancelled pick or a code without lines changes
    // nothing.
    if (!picked || !colour_lines(*picked))
        return;
    set_text_colour(window.text_label, QColor::fromString(*picked));
    update_color_codes(window, *picked);
}

void update_color_codes(MainWindow& window, const QString& color_code) {
    const std::optional<ColourLines> lines = colour_lines(color_code);
    if (!lines)
        return;
    window.color_rgb->set(lines->rgb);
    window.color_hex->set(lines->hex);
}
