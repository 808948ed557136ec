// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/gdi_font_families.h"

#include <set>
#include <windows.h>

namespace {

struct Enumeration {
    std::vector<std::wstring> families;
    std::set<std::wstring> seen;
};

int CALLBACK add_family(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM enumeration) {
    auto* listed = reinterpret_cast<Enumeration*>(enumeration);
    // A typeface reported again (once per character set) is listed at its first report.
    if (listed->seen.insert(font->lfFaceName).second)
        listed->families.emplace_back(font->lfFaceName);
    return 1; // keep enumerating
}

} // namespace

std::vector<std::wstring> gdi_font_families() {
    Enumeration enumeration;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return {};
    // Without a face name, EnumFontFamiliesW is to report one font of each typeface, where
    // EnumFontFamiliesExW over DEFAULT_CHARSET reports a family once per character set it
    // covers. Wine reports the typeface once per character set here too, so repeats of a
    // name already reported are dropped as well.
    EnumFontFamiliesW(screen, nullptr, add_family, reinterpret_cast<LPARAM>(&enumeration));
    ReleaseDC(nullptr, screen);
    return enumeration.families;
}
