#pragma once

#include <QColor>
#include <optional>

class QWidget;

// Paints a widget's own background and text in exact colours, with a style sheet that
// matches that widget alone (by its object name), so its children and the menus it opens
// keep their own look. Boxed controls (buttons, drop-downs, the entry) get a thin border,
// without which the platform style would draw its own shaded background instead.
// A colour left out stays the toolkit's default.
void set_colours(QWidget* widget, std::optional<QColor> background, std::optional<QColor> text);

// Changes the text colour alone, keeping the background set_colours() gave the widget.
void set_text_colour(QWidget* widget, QColor text);

// The colours set_colours() gave the widget, if any.
std::optional<QColor> background_colour(const QWidget* widget);
std::optional<QColor> text_colour(const QWidget* widget);
