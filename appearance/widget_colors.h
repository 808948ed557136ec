// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QColor>
#include <optional>

class QPainter;
class QRect;
class QWidget;

// Paints a widget's own background and text in exact colours, with a style sheet that
// matches that widget alone (by its object name), so its children and the menus it opens
// keep their own look. Boxed controls (buttons, drop-downs, the entry) get a thin border,
// without which the platform style would draw its own shaded background instead.
// A colour left out stays the toolkit's default.
void set_colors(QWidget* widget, std::optional<QColor> background, std::optional<QColor> text);

// Changes the text colour alone, keeping the background set_colors() gave the widget.
void set_text_color(QWidget* widget, QColor text);

// The colours set_colors() gave the widget, if any.
std::optional<QColor> background_color(const QWidget* widget);
std::optional<QColor> text_color(const QWidget* widget);

// Draws the drop-down arrow of a combo box that set_colors() painted, in `arrow_area`;
// nothing for one it did not paint, whose style draws its own.
void draw_down_arrow(QPainter* painter, const QWidget* combo_box, const QRect& arrow_area);
