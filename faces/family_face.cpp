// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/family_face.h"

#include "faces/drawable_family.h"
#include "faces/resolved_face.h"

// Turns a family name into a font in three steps of growing strictness: asking for the name,
// confirming that Qt resolves it to that family, and confirming that the face has the characters
// of the name.
QFont face_asked_for(const QString& family, const QFont& base) {
    QFont face(base);
    face.setFamilies({drawable_family(family)});
    return face;
}

std::optional<QFont> installed_face(const QString& family, const QFont& base) {
    const QFont face = face_asked_for(family, base);
    // The comparison is exact, case included, with the listed name and not the name asked of Qt.
    if (resolved_face(face).drawn.family != family)
        return std::nullopt;
    return face;
}

std::optional<QFont> own_face(const QString& family, const QFont& base) {
    std::optional<QFont> face = installed_face(family, base);
    if (!face)
        return std::nullopt;
    const ResolvedFace resolved = resolved_face(*face);
    for (const char32_t letter : family.toUcs4()) {
        if (!resolved.has(letter))
            return std::nullopt;
    }
    return face;
}
