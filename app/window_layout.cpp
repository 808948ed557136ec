// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "app/window_layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace {
constexpr int corner_margin = 10;
constexpr int footer_side_margin = 145;
} // namespace

WindowLayout::WindowLayout(QWidget* root)
    : column(new QVBoxLayout(root))
    , bottom_row(new QHBoxLayout) {
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The window keeps the size it has when the sample outgrows it; the user alone resizes
    // it, without limits.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    bottom_row->setContentsMargins(0, 0, 0, 0);
    bottom_row->setSpacing(0);
    column->addStretch(1);
    column->addSpacing(corner_margin);
    column->addLayout(bottom_row);
    column->addSpacing(corner_margin);
}

void WindowLayout::place_in_column(QWidget* control, int margin) {
    // Insert above the stretch that separates the column from the bottom row.
    column->insertSpacing(column_end++, margin);
    column->insertWidget(column_end++, control, 0, Qt::AlignHCenter);
    column->insertSpacing(column_end++, margin);
}

void WindowLayout::place_bottom_left(QWidget* control) {
    bottom_row->addSpacing(corner_margin);
    bottom_row->addWidget(control, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom_row->addSpacing(corner_margin);
}

void WindowLayout::place_footer(QWidget* control) {
    bottom_row->addSpacing(footer_side_margin);
    bottom_row->addWidget(control, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom_row->addSpacing(footer_side_margin);
    bottom_row->addStretch(1);
}
