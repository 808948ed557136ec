// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <string>
#include <vector>

// The font families GDI reports, in its order: each typeface once (EnumFontFamiliesW without
// a face name), vertical-writing "@" forms left out (see ReportedTypefaces), nothing sorted.
// GDI names a family by at most 31 characters (LOGFONTW's lfFaceName), so a longer name comes
// cut. Windows only; free of Qt so that it builds and is tested on its own.
std::vector<std::wstring> gdi_font_families();

// The naming table ('name') of the font GDI selects for the face name `typeface`, as stored
// in the font file; empty when GDI has none for it.
std::string gdi_name_table(const std::wstring& typeface);
