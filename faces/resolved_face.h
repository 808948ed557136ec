// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "faces/face_naming.h"

#include <QFont>
#include <QRawFont>
#include <QString>
#include <optional>

// A font resolved to the face Qt draws it in. The one place the face module asks Qt which face
// a font gets: one QRawFont::fromFont and one QFontInfo per font, and every later step (the
// family and foundry drawn, Qt's name for it, a bitmap face's size, the characters the face
// has, the damaged-face check, the fallback walk) reads them from here.
struct ResolvedFace {
    // The font resolved. Kept, it and its face keep Qt's engines for them in its font cache,
    // so drawing it and resolving it again load nothing afresh.
    QFont font;
    // The face alone, without the fallback fonts that QFontMetrics and the text layout would
    // also consult: what it says it can draw, it draws itself.
    QRawFont raw;
    DrawnFace drawn;
    QString style;            // Qt's name for the face's style
    bool fixed_pitch = false; // whether Qt takes the face's family to be of fixed pitch
    int pixels = 0;           // the pixel size Qt draws the face at, whole
    double pixel_size = 0;    // the size Qt's face is made at, fractions of a pixel included

    bool has(char32_t character) const { return raw.supportsCharacter(character); }
};

// `font` resolved. Kept from call to call while the installed fonts and the faces given to Qt
// stay as they are (fonts_state(), faces/drawable_family.h), and bounded: past a limit the
// resolutions kept start afresh (what is drawn holds its own faces).
ResolvedFace resolved_face(const QFont& font);

// The face Qt draws `font` in: resolved_face(font).drawn.
DrawnFace drawn_face(const QFont& font);

// The font file behind `face` alone: resolved_face(face).raw.
QRawFont single_face(const QFont& face);

// When the face Qt draws `font` in is a bitmap font that cannot be drawn at the size of
// `font`: the pixel size it is drawn at, and how many sizes it has.
struct BitmapSize {
    int drawn_pixels = 0;
    qsizetype sizes = 0;
};
std::optional<BitmapSize> bitmap_size(const QFont& font);
