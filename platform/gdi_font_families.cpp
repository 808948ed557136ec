// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/gdi_font_families.h"

#include "platform/reported_typefaces.h"

#include <windows.h>

namespace {

int CALLBACK add_family(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM listing) {
    reinterpret_cast<ReportedTypefaces*>(listing)->add(font->lfFaceName);
    return 1; // keep enumerating
}

} // namespace

std::vector<std::wstring> gdi_font_families() {
    ReportedTypefaces listing;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return {};
    // Without a face name, EnumFontFamiliesW is to report one font of each typeface, where
    // EnumFontFamiliesExW over DEFAULT_CHARSET reports a family once per character set it
    // covers. Wine reports the typeface once per character set here too, so repeats of a
    // name already reported are dropped as well.
    EnumFontFamiliesW(screen, nullptr, add_family, reinterpret_cast<LPARAM>(&listing));
    ReleaseDC(nullptr, screen);
    return listing.families();
}

std::string gdi_name_table(const std::wstring& typeface) {
    LOGFONTW request{};
    request.lfCharSet = DEFAULT_CHARSET;
    typeface.copy(request.lfFaceName, LF_FACESIZE - 1);
    HDC context = CreateCompatibleDC(nullptr);
    if (!context)
        return {};
    HFONT font = CreateFontIndirectW(&request);
    HGDIOBJ previous = SelectObject(context, font);
    constexpr DWORD name_tag = 'n' | 'a' << 8 | 'm' << 16 | 'e' << 24;
    std::string table;
    const DWORD size = GetFontData(context, name_tag, 0, nullptr, 0);
    if (size != GDI_ERROR && size > 0) {
        table.resize(size);
        if (GetFontData(context, name_tag, 0, table.data(), size) != size)
            table.clear();
    }
    SelectObject(context, previous);
    DeleteObject(font);
    DeleteDC(context);
    return table;
}
