// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QByteArray>
#include <QString>

// Face `face_index` of the TrueType/OpenType data `font` (a single font or a collection) as
// a font file of its own whose family is named `family`: its naming table keeps every name
// but the family names, which become `family`. `face_index` is fontconfig's index: the face
// in its lower 16 bits, a variable face's named instance above them. Empty when `font` is no
// such data. Lets a face be registered with Qt under a name Qt takes literally.
QByteArray renamed_font(const QByteArray& font, int face_index, const QString& family);
