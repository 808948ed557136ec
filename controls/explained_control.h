// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QString>
#include <functional>

class QWidget;

// Gives `control` a text that is made by `explain` each time it is asked for, never before:
// as the control's tooltip and as its accessible description. `control` is a label or a
// button; its accessible name, role and actions stay those of its kind.
void explain_control(QWidget* control, std::function<QString()> explain);
