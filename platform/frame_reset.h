// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <functional>

class QWidget;

// Calls `handler` whenever the window system or Qt may have given the top-level `window`'s
// frame a look of their own: when its native window is created (again), after Qt has handled
// an application palette or theme change, and on Windows after the user switched the system's
// dark mode. Qt's Windows platform sets every frame's dark-mode attribute to its own choice
// at each of these.
void on_frame_reset(QWidget* window, std::function<void()> handler);
