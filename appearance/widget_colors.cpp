// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "appearance/widget_colors.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

// The colours are kept on the widget itself as dynamic properties, so they go when it goes and
// style_sheet() and the getters read the same values.
const char* const background_property = "typarium_background";
const char* const text_property = "typarium_text";

std::optional<QColor> color_property(const QWidget* widget, const char* name) {
    const QVariant value = widget->property(name);
    // A property that was never set, or was set to an invalid QVariant, reads back as invalid:
    // that is how a colour left out is told from a real one.
    if (!value.isValid())
        return std::nullopt;
    return value.value<QColor>();
}

bool is_boxed(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget);
}

QColor mixed(const QColor& a, const QColor& b, double share_of_b) {
    // Each channel moves from x towards y by the share: from 255 to 0 at 0.45 gives 140.25,
    // rounded to 140.
    const auto mix = [share_of_b](int x, int y) { return qRound(x + (y - x) * share_of_b); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QString style_sheet(const QWidget* widget) {
    const auto background = background_color(widget);
    const auto text = text_color(widget);
    QString rules;
    if (background)
        rules += QStringLiteral("background-color: %1; ").arg(background->name());
    if (text)
        rules += QStringLiteral("color: %1; ").arg(text->name());
    // Without a background of its own the control gets no border or padding here, even when its
    // text colour is set.
    if (background && is_boxed(widget)) {
        // The border follows both colours: black text on white gives #8c8c8c. With no text colour
        // set, black stands in.
        const QColor edge = mixed(*background, text.value_or(Qt::black), 0.45);
        rules += QStringLiteral("border: 1px solid %1; border-radius: 2px; ").arg(edge.name());
        if (qobject_cast<const QAbstractButton*>(widget))
            rules += QStringLiteral("padding: 4px 12px; ");
        else
            rules += QStringLiteral("padding: 2px 4px; ");
        if (qobject_cast<const QLineEdit*>(widget)) {
            // Keep the selection readable on any background.
            const QPalette system = QGuiApplication::palette();
            // The palette is read when the sheet is made, so a later palette change shows only
            // after the next set_colors().
            rules += QStringLiteral("selection-background-color: %1; selection-color: %2; ")
                         .arg(system.color(QPalette::Highlight).name(),
                              system.color(QPalette::HighlightedText).name());
        }
    }
    if (rules.isEmpty())
        return {};
    QString sheet = QStringLiteral("#%1 { %2}").arg(widget->objectName(), rules);
    if (background && qobject_cast<const QComboBox*>(widget)) {
        // A flat arrow area, where the style then draws no arrow: draw_down_arrow() does.
        sheet += QStringLiteral(" #%1::drop-down { border: none; width: 18px; }")
                     .arg(widget->objectName());
    }
    return sheet;
}

} // namespace

std::optional<QColor> background_color(const QWidget* widget) {
    return color_property(widget, background_property);
}

std::optional<QColor> text_color(const QWidget* widget) {
    return color_property(widget, text_property);
}

void set_colors(QWidget* widget, std::optional<QColor> background, std::optional<QColor> text) {
    Q_ASSERT(!widget->objectName().isEmpty());
    // Both properties must be stored before style_sheet() runs, as it reads them back. A colour
    // left out clears the one set earlier.
    widget->setProperty(background_property, background ? QVariant(*background) : QVariant());
    widget->setProperty(text_property, text ? QVariant(*text) : QVariant());
    widget->setStyleSheet(style_sheet(widget));
}

void set_text_color(QWidget* widget, QColor text) {
    // The whole sheet is made anew, since a boxed control's border depends on the text colour too.
    set_colors(widget, background_color(widget), text);
}

void draw_down_arrow(QPainter* painter, const QWidget* combo_box, const QRect& arrow_area) {
    if (!background_color(combo_box))
        return; // the style's own look, arrow included
    // A 9 by 5 pixel triangle, black or white, whichever the text colour is near. Drawn here
    // rather than named as an image in the style sheet, where every restyle would load the
    // image anew and leave one more copy in Qt's pixmap cache.
    const bool light_text = text_color(combo_box).value_or(Qt::black).lightness() > 127;
    // Four columns and two rows lie before the centre pixel, which centres a 9 by 5 shape.
    const QPoint top_left = arrow_area.center() - QPoint(4, 2);
    const QPolygon triangle({top_left, top_left + QPoint(9, 0), top_left + QPoint(4, 5)});
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // A pen would outline the triangle and make it larger than its 9 by 5 pixels.
    painter->setPen(Qt::NoPen);
    painter->setBrush(light_text ? Qt::white : Qt::black);
    painter->drawPolygon(triangle);
    painter->restore();
}
