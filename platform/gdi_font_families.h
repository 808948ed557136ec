// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <string>
#include <vector>

// The font families GDI reports, in its order: each typeface once (EnumFontFamiliesW without
// a face name), vertical-writing "@" families included, nothing else filtered or sorted.
// Windows only; free of Qt so that it builds and is tested on its own.
std::vector<std::wstring> gdi_font_families();
