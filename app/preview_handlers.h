// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <Qt>

class MainWindow;

// Draws the sample in the family and size the two drop-downs show.
void update_font(MainWindow& window);

// Steps `font_family` to the previous (Qt::Key_Up) or next (Qt::Key_Down) installed family,
// wrapping round, and redraws the sample. A name the system reports more than once is one
// stop, at its first occurrence, so that every family is reached. Does nothing while the
// current family is not installed.
void change_font_with_arrows(MainWindow& window, Qt::Key key);

// Copies the entry's whole text into the sample.
void update_text(MainWindow& window);
