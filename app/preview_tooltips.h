// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QString>

class MainWindow;

// What the sample really shows, for the family, size and text shown now, always naming the
// family as the system lists it: that the family draws every character, or which characters
// it lacks (drawn from other fonts); the face it is really drawn in where that is another
// family's whose name differs only in case; the one size a bitmap font is drawn at; or that
// the family is not installed, cannot be drawn or fails to draw a character, and which family
// the sample is drawn in instead.
QString sample_description(const MainWindow& window);

// How well the sample's text colour reads on the background the sample stands on now, naming
// that colour where it is not the one the colour lines show (a mode draws in its own).
QString color_description(const MainWindow& window);

// explain_preview(), declared with the window's state, gives the sample, the two colour lines
// and "Choose Color" these texts as tooltips and accessible descriptions.
