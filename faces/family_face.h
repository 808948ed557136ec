// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QFont>
#include <QString>
#include <optional>

// A font of the listed `family` at the size of `base`, as it is to be asked of Qt.
QFont face_asked_for(const QString& family, const QFont& base);

// The face of the listed `family` at the size of `base`, asked of Qt as drawable_family()
// says, when the face Qt draws for it is that family's own (see drawn_face()); otherwise
// nothing (Qt would draw some other family in its place).
std::optional<QFont> installed_face(const QString& family, const QFont& base);

// The face of `family` at the size of `base`, when that family is installed and draws every
// letter of its own name; otherwise nothing.
std::optional<QFont> own_face(const QString& family, const QFont& base);
