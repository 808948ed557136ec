// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

class QString;
class QWidget;

// How long a passing message stays, unless the user moves on first.
constexpr int passing_message_ms = 5000;

// Shows `message` for a moment as a tooltip at `control` and gives it to screen readers:
// while it shows, it is the control's accessible description, and an alert is raised on the
// control (Qt 6.4 has no announcement event; on Windows the alert plays the system's alert
// sound).
void show_passing_message(QWidget* control, const QString& message);

// Takes a message `control` shows away at once and gives the control its description back.
void clear_passing_message(QWidget* control);
