// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "faces/drawable_family.h"

#include <QFont>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

// Whether the face Qt draws `font` in renders every character of `text` it has without
// failing, at the size `font` has on a device of `device_pixel_ratio` device pixels per pixel
// (see draws_cleanly() in platform/face_check.h). Qt 6.4 crashes on a glyph that fails to
// render, so a face that fails here is never drawn in. The ratio is that of the widget drawn
// on (QWidget::devicePixelRatioF()): Qt renders the glyphs at the font's size times it.
bool face_draws_cleanly(const QFont& font, QStringView text, qreal device_pixel_ratio);

// How a text is to be drawn so that every face it is drawn in passes the check: the font
// to draw it in, and the characters to leave out of it.
struct CleanDrawing {
    // `font` itself where its face draws the whole text; else the same font over the faces
    // the text is drawn in, best first: its own face where that passes, then, for what it
    // lacks, the first faces in the system's fallback order for its family that pass for the
    // characters they draw. Where the own face fails: the interface font where that passes,
    // then the system's fallbacks for the interface font's family. Qt draws a character in
    // the first of them that has it.
    QFont font;
    // Characters that only faces failing the check have, each once: left out of what is
    // drawn, since Qt would draw them in such a face.
    QString left_out;
    // The families refused for a character they would have drawn, each once.
    QStringList refused;
    // Whether the font's own face was refused.
    bool own_face_refused = false;
    // The fonts of the faces checked, resolved: kept with the drawing while it is shown, they
    // keep Qt's engines for them loaded, so drawing and checking again load nothing afresh.
    QList<QFont> faces;
    // Whether no face passes for any character of the text. Every character is then left out,
    // those that no face has among them (Qt would draw their boxes in a face that fails), and
    // nothing of the text may be drawn: any font Qt is given then reaches a failing face.
    bool no_face_passes = false;
};

// Where Qt would draw a character of `text` in a face that fails the check (the face of
// `font`, or the fallback Qt takes for a character it lacks), the faces to draw it in
// instead: see CleanDrawing. One check where the face has every character and passes; one
// more per fallback face taken. What a check resolves (each font's face, the fallback
// families' characters) is kept for the next until the installed fonts change, and the face
// check keeps its verdicts: a check costs the glyphs and characters not met before, and
// look-ups for the others.
CleanDrawing clean_drawing(const QFont& font, QStringView text, qreal device_pixel_ratio);

// The clean drawing of what one control shows, kept while it is shown: its faces stay loaded,
// and it is made again only when the font, the device pixel ratio, the installed fonts or the
// faces given to Qt changed, or the text has a character the last one had not or lacks one it
// had. A typed character already shown, or a cursor move that shows no other character, then
// costs one pass over the shown text.
class ShownFaces {
public:
    // clean_drawing(font, text, device_pixel_ratio), or the last one where it would be the same.
    const CleanDrawing& drawing(const QFont& font, QStringView text, qreal device_pixel_ratio);
    // How many times a drawing was made rather than kept.
    quint64 made() const { return made_; }

private:
    CleanDrawing drawing_;
    QFont font_;
    qreal ratio_ = 0;
    FontsState state_;
    QSet<char32_t> characters_;
    quint64 made_ = 0;
    bool valid_ = false;
};

// Gives the application's interface font the faces that draw `own_texts` (the program's own
// texts, printable ASCII among them) without failing at the interface size on the primary
// screen: the family the system means by the interface font's name ("Sans Serif") where it
// passes, else the first in the system's fallback order for it that does. Qt is asked for
// installed families, which it finds at once, not for a generic name it would search for.
// Returns the characters of `own_texts` that only failing faces have: left out of them.
QString use_clean_interface_font(QStringView own_texts);
