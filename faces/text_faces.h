// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QString>
#include <QStringView>

// Symbol fonts (platform/symbol_font.h) draw symbols of their own in place of the letters
// typed. The sample draws in one when the user chose it, but no text falls back to one: not
// the interface font chosen at start-up, nor the family drawn for one that is missing or
// refused, nor the faces a text falls back to for characters its own face lacks.

// Whether the listed `family` draws symbols of its own in place of letters.
bool draws_symbols_for_letters(const QString& family);

// Whether a face of `family` may draw characters of a text in place of another family's: it
// is no symbol font. Every fallback walk keeps only such families. Given the style name Qt
// asks the family for, only its fonts of that style tell (is_symbol_face()).
bool may_stand_in_for_text(const QString& family, const QString& style = {});

// The family to draw `text` in where `substitute`, the system's choice for `family`, stands in
// for it: `substitute` itself unless it is a symbol font; else the first that is not among the
// system's fallbacks for `family` that have a character of `text`, in the system's order, then
// among the installed families in the order listed; `substitute` all the same where every
// installed family is a symbol font. An empty `text` stands for the Latin letters and digits.
// Given the style name of the face `substitute` is drawn in, only that face tells whether
// it is a symbol font (may_stand_in_for_text()).
QString text_substitute(const QString& family, const QString& substitute, QStringView text = {},
                        const QString& substitute_style = {});
