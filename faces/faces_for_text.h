// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>

// A family a text may be drawn in, with the characters of the text it has (each once).
struct CoveringFace {
    QString family;
    QString characters;
};

// The faces a text is drawn in: each draws the characters that the ones before it lack, as Qt
// draws a font of several families.
struct FacesForText {
    QStringList families;
    // Characters that only refused faces have, each once: drawn, they would be drawn in one.
    QString left_out;
    // The faces refused, each for the characters it would have drawn.
    QList<CoveringFace> refused;
    // Characters whose passing faces all come after the last face Qt reaches (see
    // `most_families`), each once: Qt draws them as it draws a character no face has.
    QString unreached;
};

// Walks `faces` in their order (the chosen face first, then the system's fallbacks) and takes
// each face that has a character no face taken before has, if `draws_cleanly(family,
// characters)` passes for the characters it would draw; a face that fails is passed over, and
// its characters go to the next face that has them. Only faces that would draw something are
// checked, and the walk stops once every character has a face, or once `most_families` faces
// are taken: Qt draws a text in at most that many faces of a font's families. A face that
// `may_take(family)` refuses (where given) is passed over without a check, as if it had none
// of the characters; it is asked only of a face that would draw something, in the walk's
// order.
FacesForText faces_for_text(
    const QList<CoveringFace>& faces,
    const std::function<bool(const QString& family, const QString& characters)>& draws_cleanly,
    qsizetype most_families = std::numeric_limits<qsizetype>::max(),
    const std::function<bool(const QString& family)>& may_take = {});

// `text` without the characters of `left_out`.
QString without_characters(const QString& text, const QString& left_out);
