// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

class MainWindow;

// Switches between the dark and the light look.
void toggle_mode(MainWindow& window);

// Paints the window, its title bar and its controls in the palette of the current mode.
void update_mode(MainWindow& window);

// Asks for the title bar of the current mode again, once the window system may have drawn it
// in a look of its own.
void update_title_bar(MainWindow& window);
