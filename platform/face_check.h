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
// picked, or from every foundry when `foundry` is empty. Of those, only the faces whose style
// is `style` are checked, where it is given and one has it: `style` is the toolkit's name for
// the face it loaded for the font drawn (QRawFont::styleName(), FreeType's style name of that
// face), and the toolkit draws no other face of the family for it (its bold, italic or
// condensed faces are other styles).
//
// Verdicts are remembered for the run per font file, face, glyph, size and ratio, whichever
// family asked, with a bounded number of them kept (the least recently used go first); a few
// faces are kept open, each with its last sizes set, so a face's hinting program runs once per
// size. True where the system offers no such check, and for a family with no font files.
bool draws_cleanly(const QString& family, double pixel_size, double device_pixel_ratio,
                   QStringView text, const QString& foundry = {}, const QString& style = {});

// Tells the check that the installed fonts changed (the listing calls it when it loads a
// changed configuration): the verdicts of every font file changed or removed since it was
// checked (its time or size differs) are dropped and its face closed, and the fonts of each
// family are looked up afresh.
void installed_fonts_changed();

// How many times installed_fonts_changed() was called: what was resolved from the installed
// fonts before a change is to be resolved again.
quint64 installed_fonts_changes();

// What the check did and keeps this run, for the fonts log and the tests.
struct FaceCheckCounts {
    quint64 faces_opened = 0;    // faces opened to check glyphs (closed and opened again: twice)
    quint64 sizes_set = 0;       // sizes set on a face, each running the face's hinting program
    quint64 glyphs_checked = 0;  // glyphs loaded and rendered in every way
    qsizetype verdicts_kept = 0; // verdicts remembered now
    qsizetype faces_open = 0;    // faces open now
};
FaceCheckCounts face_check_counts();

// Bounds what the check keeps: at most `verdicts` verdicts and `open_faces` open faces
// (by default 1 << 18 and 32). For the tests, which show the bounds with a few fonts.
void limit_face_check(qsizetype verdicts, qsizetype open_faces);
