// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QFont>
#include <QString>

// The family to ask Qt for when `family` is to be drawn: `family` itself when Qt has it or
// it was installed since Qt read the system's fonts (Qt is then given its files, once);
// for an installed family whose name Qt would read as a pattern ("Name [Foundry]", its
// generic "Sans Serif"), the name under which its faces were given to Qt; else the
// installed family the system draws in its place. Qt 6.4's own search for a family
// it does not have scores the system's whole fallback list against every installed family,
// which takes seconds with thousands of families; the system answers at once, and with the
// same family.
QString drawable_family(const QString& family);

// The family that the name `drawable` (an answer of drawable_family()) stands for: the family
// whose faces were given to Qt under `drawable` as a literal name, else `drawable` itself.
QString family_behind(const QString& drawable);

// Whether the system lists `family` among the installed families, with fonts of that name
// (exactly), or Qt has a family of that name.
bool family_installed(const QString& family);

// How many font files or faces have been given to Qt this run.
qsizetype font_registrations();

// The installed fonts (the changes seen of them) and the faces given to Qt: what is resolved
// from them holds while this stays the same.
struct FontsState {
    quint64 changes = 0;
    qsizetype registrations = 0;
    bool operator==(const FontsState&) const = default;
};
FontsState fonts_state();

// The sample's font: `family` (or what the system draws in its place) at `points`.
QFont sample_font(const QString& family, int points);
