// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "faces/clean_face.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextLayout>

// A clean drawing laid out face by face: each of its faces as a font of that face alone (the
// font the check passed it in), and which of them lays out each character, as Qt's font of
// several families would: the first that has it and passes the face check for it. A text laid
// out in these runs never makes Qt look a fallback up: Qt's font of several families looks its
// fallbacks up afresh for each new font and each script, and for a script it shapes only with
// OpenType it first tries every family for that script's tables, loading and dropping each.
// The faces of a text with such a script are given fonts that do not fall back, so the script
// is drawn in the face the check passed.
class FaceRuns {
public:
    // Follows `drawing` of `drawn`, made for the font `own` at `device_pixel_ratio`; `made`
    // tells one drawing from the next (ShownFaces::made()). A face kept from the last drawing
    // keeps its font and its verdicts. Where `falls_back` is false, every character is laid
    // out in the first face, as Qt lays out a font that does not fall back.
    void follow(const CleanDrawing& drawing, quint64 made, const QFont& own,
                qreal device_pixel_ratio, QStringView drawn, bool falls_back = true);
    // The runs of `text`, each character in its face's format; a character of no face (or
    // not met in the text followed) in the first face's, which then draws its box. None where
    // one face draws the whole text: base_font() alone lays it out.
    QList<QTextLayout::FormatRange> runs(QStringView text) const;
    // The font a layout of the runs is made in: the first face's.
    QFont base_font() const;
    // Lets the faces go.
    void clear();

private:
    // The place in faces_ of the face that lays out `character`, or -1 for none.
    qsizetype face_for(char32_t character);

    // One face of the drawing.
    struct Face {
        QString family;
        QTextCharFormat format;
        // The font Qt's layout makes of `format`, kept: it keeps Qt's engines for the face
        // loaded while it is drawn, so drawing again loads none afresh.
        QFont font;
        QRawFont face;
        // The characters the face check passed it for, and those it failed it for.
        QSet<char32_t> passed;
        QSet<char32_t> failed;
        // Whether its font is one that does not fall back (see own_engine()).
        bool own_engine = false;
    };
    void own_engine(Face& face);
    QList<Face> faces_;
    // What the faces' fonts and verdicts hold for.
    QFont own_;
    qreal ratio_ = 0;
    FontsState fonts_;
    quint64 made_ = 0;
    QHash<char32_t, qsizetype> face_of_;
    QTextCharFormat box_format_;
    bool box_loaded_ = false;
    // Whether the drawing is of one face that draws every character: base_font() alone.
    bool one_face_ = false;
};
