// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

class QComboBox;

// Presents a drop-down of family names as a font picker: a scrolling list of about 20 rows,
// each family's name drawn in its own face (only rows on screen are drawn, so a long list
// costs nothing until it is scrolled), or in the interface font where that face cannot draw
// its own name. Typing letters in the open list jumps to the next family starting with them.
void present_families_in_their_faces(QComboBox* family_select);
