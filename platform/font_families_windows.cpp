#include "platform/font_families.h"

#include <windows.h>

namespace {

int CALLBACK add_family(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM names) {
    reinterpret_cast<QStringList*>(names)->append(QString::fromWCharArray(font->lfFaceName));
    return 1; // keep enumerating
}

QStringList gdi_font_families() {
    QStringList names;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return names;
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET; // every family, whatever its scripts
    EnumFontFamiliesExW(screen, &query, add_family, reinterpret_cast<LPARAM>(&names), 0);
    ReleaseDC(nullptr, screen);
    return names;
}

} // namespace

FamilyLister system_font_families() {
    return gdi_font_families;
}

QString closest_installed_family(const QString& family) {
    return family; // GDI substitutes missing families itself
}
