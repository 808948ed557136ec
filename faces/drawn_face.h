// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>
#include <optional>

// The face Qt draws for a font asked for by a name drawable_family() gave, named as the system
// lists families. Qt names it otherwise: it appends the foundry to a family that two or more
// foundries provide ("Nimbus Sans [urw]", where the system lists "Nimbus Sans"), takes names
// that differ only in letter case for one family, and knows a family whose name it would
// misread by the literal name the program gave its faces.
struct DrawnFace {
    // The installed family the face belongs to, as listed, spelt exactly: where Qt draws one
    // face for names that differ only in letter case, the name that face gives itself.
    QString family;
    // The foundry Qt picked, as Qt and the system name it, when Qt names one; else empty.
    QString foundry;
    // Qt's own name for the family, foundry included: what QFontDatabase answers to.
    QString qt_family;
};

// The face Qt draws `font` in.
DrawnFace drawn_face(const QFont& font);
// The same, where `face` is QRawFont::fromFont(font), made already.
DrawnFace drawn_face(const QFont& font, const QRawFont& face);

// The face Qt draws for the listed `family` at the size of `base`; Qt is asked for it as
// drawable_family() says.
DrawnFace drawn_face(const QString& family, const QFont& base);

// A font of the listed `family` at the size of `base`, as it is to be asked of Qt.
QFont face_asked_for(const QString& family, const QFont& base);

// When the face Qt draws `font` in is a bitmap font that cannot be drawn at the size of
// `font`: the pixel size it is drawn at, and how many sizes it has.
struct BitmapSize {
    int drawn_pixels = 0;
    qsizetype sizes = 0;
};
std::optional<BitmapSize> bitmap_size(const QFont& font);
