// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "faces/family_face.h"

#include "faces/drawn_face.h"

std::optional<QFont> installed_face(const QString& family, const QFont& base) {
    const QFont face = face_asked_for(family, base);
    if (drawn_face(face).family != family)
        return std::nullopt;
    return face;
}

QRawFont single_face(const QFont& face) {
    return QRawFont::fromFont(face);
}

std::optional<QFont> own_face(const QString& family, const QFont& base) {
    std::optional<QFont> face = installed_face(family, base);
    if (!face)
        return std::nullopt;
    const QRawFont alone = single_face(*face);
    for (const char32_t letter : family.toUcs4()) {
        if (!alone.supportsCharacter(letter))
            return std::nullopt;
    }
    return face;
}
