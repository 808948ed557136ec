// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

class QBoxLayout;
class QVBoxLayout;
class QWidget;

// The window's layout: a column of controls centred from the top edge, and below the space
// it leaves a bottom row with the mode button at the left and the footer beside it.
struct WindowLayout {
    explicit WindowLayout(QWidget* root);

    // Below the previous control, at its natural size, centred, with `margin` pixels
    // above and below it (the margins of neighbours add up).
    void place_in_column(QWidget* control, int margin);
    // In the bottom-left corner, 10 pixels from the left and bottom edges.
    void place_bottom_left(QWidget* control);
    // Bottom-left of the space right of the bottom-left control, with 145 pixels to its
    // left and right and 10 above and below.
    void place_footer(QWidget* control);

    QVBoxLayout* column;
    QBoxLayout* bottom_row;
    int column_end = 0; // where the next column control goes
};
