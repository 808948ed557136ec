// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QString>
#include <QStringView>

// Whether the installed fonts of `family` load and render the glyph of every character of
// `text` they have, in every way the toolkit may render them at `pixel_size` pixels per em on
// a device of `device_pixel_ratio` device pixels per pixel, tried with the library the toolkit
// draws with. A damaged font whose glyph fails to render can crash the toolkit when it draws
// that glyph, so a family that fails here is not to be drawn in.
//
// The toolkit renders a glyph at the size it is asked for, scaled by the device pixel ratio,
// at one of four horizontal sub-pixel positions, hinted fully, slightly, automatically or not
// at all, and anti-aliased, sub-pixel (horizontal or vertical) or in black and white: which
// of these depends on the system's font settings, so every one is tried. Synthetic bold and
// oblique are not: they are used only for a bold or italic font asked of a face that has
// none, and nothing here is drawn bold or italic.
//
// The fonts of `family` are those Qt may draw for it (font_files_drawn_for()): every font
// whose family name differs from `family` at most in letter case, from `foundry`, the one Qt
// picked, or from every foundry when `foundry` is empty.
//
// Verdicts are remembered per family, foundry, size, ratio and character: a text whose
// characters were all checked before costs a few lookups. True where the system offers no
// such check, and for a family with no font files.
bool draws_cleanly(const QString& family, double pixel_size, double device_pixel_ratio,
                   QStringView text, const QString& foundry = {});
