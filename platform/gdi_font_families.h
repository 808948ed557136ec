#pragma once

#include <string>
#include <vector>

// The font families GDI reports, in its order, not de-duplicated: EnumFontFamiliesExW over
// every character set, so a family with several scripts is reported once per script.
// Windows only; free of Qt so that it builds and is tested on its own.
std::vector<std::wstring> gdi_font_families();
