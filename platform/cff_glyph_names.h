// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QByteArray>
#include <QStringList>

// The glyph names of the first font of an OpenType font's 'CFF ' table (`cff`, the table's
// bytes), by glyph index: read from its header, Name INDEX, Top DICT INDEX (the charset and
// CharStrings offsets), String INDEX and the charset, a name's string id below 391 being one of
// the CFF standard strings. Empty where the font names no glyphs: a CID-keyed font, whose
// charset holds numbers, a font with one of the predefined Expert charsets, a damaged table or
// anything but a CFF table of major version 1. A glyph a damaged charset leaves out has an
// empty name.
QStringList cff_glyph_names(const QByteArray& cff);
