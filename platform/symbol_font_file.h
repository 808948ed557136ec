// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include "platform/font_families.h"
#include "platform/symbol_font.h"

struct FT_FaceRec_;

// Whether the font in `file` is a symbol font (see platform/symbol_font.h), read with
// FreeType as Qt reads it: the glyph of a character is that of the Unicode character map,
// else that of the font's own or symbol map (a Type 1 font's built-in encoding, a Microsoft
// Symbol subtable at U+F000 plus the code), as Qt's FreeType engine looks it up. Not a symbol
// font where the file cannot be read. Read once with the file's other facts and kept while
// the file is unchanged (platform/font_file_facts.h). Systems with FreeType only.
SymbolVerdict symbol_font_file(const FontFile& file);

// The same told of a face FreeType opened; selects character maps of the face as it looks.
SymbolVerdict symbol_face_verdict(FT_FaceRec_* face);
