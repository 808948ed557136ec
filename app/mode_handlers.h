// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

class MainWindow;

// Switches between the dark and the light look.
void toggle_mode(MainWindow& window);

// Paints the window and its controls in the palette of the current mode.
void update_mode(MainWindow& window);
