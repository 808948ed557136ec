// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "controls/passing_message.h"

#include <QAccessible>
#include <QTimer>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace {

// The control's own description, kept while a message stands in for it.
constexpr const char* own_description = "typarium_own_description";
// Ends the message; one per control, restarted by a new message.
const QString message_timer = QStringLiteral("passing_message_timer");

void tell_screen_readers(QWidget* control, QAccessible::Event type) {
    QAccessibleEvent event(control, type);
    QAccessible::updateAccessibility(&event);
}

QTimer* timer_of(QWidget* control) {
    // Only direct children are searched, so a same-named timer of a nested control is not taken.
    auto* timer = control->findChild<QTimer*>(message_timer, Qt::FindDirectChildrenOnly);
    if (!timer) {
        // As the control's child the timer dies with it, so the captured pointer cannot dangle.
        timer = new QTimer(control);
        timer->setObjectName(message_timer);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, control,
                         [control] { clear_passing_message(control); });
    }
    return timer;
}

} // namespace

void show_passing_message(QWidget* control, const QString& message) {
    // A message that replaces another finds the property set and leaves it, so the earlier message
    // is never saved as the control's own description. An empty description still counts as saved.
    if (!control->property(own_description).isValid())
        control->setProperty(own_description, control->accessibleDescription());
    control->setAccessibleDescription(message);
    tell_screen_readers(control, QAccessible::DescriptionChanged);
    tell_screen_readers(control, QAccessible::Alert);

    const QRect area = control->rect();
    QToolTip::showText(control->mapToGlobal(area.bottomLeft()), message, control, area,
                       passing_message_ms);
    // Restarts a running timer: a second message shown at 3000 ms ends at 8000, not 5000.
    timer_of(control)->start(passing_message_ms);
}

void clear_passing_message(QWidget* control) {
    const QVariant description = control->property(own_description);
    if (!description.isValid())
        return;
    const QString message = control->accessibleDescription();
    // An invalid value removes the property, so a repeated call returns early and the next message
    // saves the description afresh.
    control->setProperty(own_description, QVariant());
    control->setAccessibleDescription(description.toString());
    tell_screen_readers(control, QAccessible::DescriptionChanged);
    timer_of(control)->stop();
    // Another tooltip may have taken this one's place, and stays unless its text is the same.
    if (QToolTip::isVisible() && QToolTip::text() == message)
        QToolTip::hideText();
}
