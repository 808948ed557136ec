// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <functional>

class QWindow;

// Asks the window system to draw the title bar of the top-level `window` dark or light. Tests
// hand in a stand-in that records the calls.
using TitleBarPainter = std::function<void(QWindow& window, bool dark)>;

// Windows draws a window's frame itself and takes the wish through DWM; Windows before 10
// 1809 ignores it. Elsewhere the frame belongs to the desktop and nothing is asked.
void paint_title_bar(QWindow& window, bool dark);
