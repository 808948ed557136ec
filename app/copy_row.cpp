// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/copy_row.h"

#include "app/own_texts.h"
#include "appearance/mode_colors.h"
#include "appearance/widget_colors.h"
#include "controls/passing_message.h"
#include "controls/text_variable.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>

namespace {
// The threshold is warning, so the info line in copy_from_button appears only when a logging rule
// enables it.
Q_LOGGING_CATEGORY(copy_log, "typarium.copy", QtWarningMsg)
}

void create_copy_button(TextVariable* text_variable, QFrame* frame, const QString& accessible_name,
                        const ClipboardWriter& copy) {
    // Constructing the layout with the frame installs it there, so the frame must not have a
    // layout yet.
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Label and button are direct children of the frame because update_mode recolours only direct
    // children.
    auto* label = new QLabel(frame);
    // The name is built from the frame's, which must therefore be set before this call:
    // "rgb_frame" gives "rgb_frame_label" and "rgb_frame_copy_button".
    label->setObjectName(frame->objectName() + QStringLiteral("_label"));
    show_own_text(label, text_variable);
    set_colors(label, QColor(always_white), std::nullopt);
    // Part of a line can be selected with the mouse; the label never takes the keyboard
    // focus, so the window's own keys keep working.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Set after the interaction flags, since setting those can change the focus policy.
    label->setFocusPolicy(Qt::NoFocus);
    row->addWidget(label);

    auto* copy_button = new QPushButton(own_text(QStringLiteral("Copy")), frame);
    copy_button->setObjectName(frame->objectName() + QStringLiteral("_copy_button"));
    copy_button->setAccessibleName(accessible_name);
    // The lambda holds `copy` by reference, so a temporary must not be passed. With `frame` as
    // context, the connection ends when the frame is destroyed.
    QObject::connect(copy_button, &QPushButton::clicked, frame,
                     [text_variable, copy_button, &copy] {
                         copy_from_button(copy, copy_button, text_variable->get());
                     });
    row->addWidget(copy_button);
}

void copy_from_button(const ClipboardWriter& copy, QPushButton* button, const QString& text) {
    if (copy(text)) {
        clear_passing_message(button);
        return;
    }
    const QString message = own_text(QString::fromUtf16(clipboard_in_use_message));
    qCInfo(copy_log) << "nothing copied, said at" << button->objectName() << ":" << message;
    show_passing_message(button, message);
}
