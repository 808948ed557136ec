#include "appearance/widget_colors.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace {

const char* const background_property = "typarium_background";
const char* const text_property = "typarium_text";

std::optional<QColor> color_property(const QWidget* widget, const char* name) {
    const QVariant value = widget->property(name);
    if (!value.isValid())
        return std::nullopt;
    return value.value<QColor>();
}

bool is_boxed(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget);
}

QColor mixed(const QColor& a, const QColor& b, double share_of_b) {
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
    if (background && is_boxed(widget)) {
        const QColor edge = mixed(*background, text.value_or(Qt::black), 0.45);
        rules += QStringLiteral("border: 1px solid %1; border-radius: 2px; ").arg(edge.name());
        if (qobject_cast<const QAbstractButton*>(widget))
            rules += QStringLiteral("padding: 4px 12px; ");
        else
            rules += QStringLiteral("padding: 2px 4px; ");
        if (qobject_cast<const QLineEdit*>(widget)) {
            // Keep the selection readable on any background.
            const QPalette system = QGuiApplication::palette();
            rules += QStringLiteral("selection-background-color: %1; selection-color: %2; ")
                         .arg(system.color(QPalette::Highlight).name(),
                              system.color(QPalette::HighlightedText).name());
        }
    }
    if (rules.isEmpty())
        return {};
    QString sheet = QStringLiteral("#%1 { %2}").arg(widget->objectName(), rules);
    if (background && qobject_cast<const QComboBox*>(widget)) {
        // A flat arrow area; its arrow in black or white, whichever the text colour is near.
        const bool light_text = text.value_or(Qt::black).lightness() > 127;
        sheet += QStringLiteral(" #%1::drop-down { border: none; width: 18px; }"
                                " #%1::down-arrow { image: url(:/appearance/arrow-down-%2.xpm); }")
                     .arg(widget->objectName(), light_text ? "white" : "black");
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
    widget->setProperty(background_property, background ? QVariant(*background) : QVariant());
    widget->setProperty(text_property, text ? QVariant(*text) : QVariant());
    widget->setStyleSheet(style_sheet(widget));
}

void set_text_color(QWidget* widget, QColor text) {
    set_colors(widget, background_color(widget), text);
}
