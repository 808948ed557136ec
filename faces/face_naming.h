// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QRawFont>
#include <QString>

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

// The face Qt drew, named as the system lists families, from what Qt answered: `qt_family`
// (QFontInfo's family) for a font that asked for `asked`, whose face alone is `face`. Asks Qt
// nothing more; resolved_face() (faces/resolved_face.h) asks it once and names the face so.
DrawnFace face_named(const QString& asked, const QString& qt_family, const QRawFont& face);
