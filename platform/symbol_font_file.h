// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "platform/font_families.h"
#include "platform/symbol_font.h"

// Whether the font in `file` is a symbol font (see platform/symbol_font.h), read with
// FreeType as Qt reads it: the glyph of a character is that of the Unicode character map,
// else that of the font's own or symbol map (a Type 1 font's built-in encoding, a Microsoft
// Symbol subtable at U+F000 plus the code), as Qt's FreeType engine looks it up. Not a symbol
// font where the file cannot be read. Systems with FreeType only.
SymbolVerdict symbol_font_file(const FontFile& file);
