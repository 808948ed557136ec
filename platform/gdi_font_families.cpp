#include "platform/gdi_font_families.h"

#include <windows.h>

namespace {

int CALLBACK add_family(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM families) {
    reinterpret_cast<std::vector<std::wstring>*>(families)->emplace_back(font->lfFaceName);
    return 1; // keep enumerating
}

} // namespace

std::vector<std::wstring> gdi_font_families() {
    std::vector<std::wstring> families;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return families;
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET; // every family, whatever its scripts
    EnumFontFamiliesExW(screen, &query, add_family, reinterpret_cast<LPARAM>(&families), 0);
    ReleaseDC(nullptr, screen);
    return families;
}
