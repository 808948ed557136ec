// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QtGlobal>

// How each platform's screen readers read a drop-down's caption, chosen here once.
//
// AT-SPI (Linux): Qt's bridge passes no Value text of a combo box on, and Orca reads a combo
// box by its name, which Qt's and GTK's own combo boxes set to the text they show. So the
// caption is the name, the label ("Font family") becomes the description, and a read-only
// text interface carries the caption too, with text-changed events when it changes.
//
// UI Automation (Windows): Narrator and NVDA read the Name as the label and the Value pattern
// as the shown text, which Qt's bridge fills from the Value text. So the name stays the label
// and there is no text interface, which would make the drop-down read as a document.
#ifdef Q_OS_WIN
inline constexpr bool caption_is_name = false;
#else
inline constexpr bool caption_is_name = true;
#endif
