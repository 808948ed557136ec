// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Checks the Windows font enumeration on its own (built with MinGW, run under Wine): it lists
// the installed families, a font this program registers shows up under its family name, and
// a family covering two character sets is listed once, where an enumeration over every
// character set reports it twice.
// usage: gdi_font_families_check FONT_FILE FAMILY TWO_CHARSET_FONT_FILE TWO_CHARSET_FAMILY

#include "platform/gdi_font_families.h"
#include "tests/support/report.h"

#include <algorithm>
#include <windows.h>

using check_report::check;
using check_report::summary;

namespace {

int CALLBACK add_family(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM families) {
    reinterpret_cast<std::vector<std::wstring>*>(families)->emplace_back(font->lfFaceName);
    return 1;
}

// What EnumFontFamiliesExW over DEFAULT_CHARSET reports: each family once per character set.
std::vector<std::wstring> families_per_charset() {
    std::vector<std::wstring> families;
    HDC screen = GetDC(nullptr);
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screen, &query, add_family, reinterpret_cast<LPARAM>(&families), 0);
    ReleaseDC(nullptr, screen);
    return families;
}

long occurrences(const std::vector<std::wstring>& families, const std::wstring& family) {
    return static_cast<long>(std::count(families.begin(), families.end(), family));
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        std::printf("usage: gdi_font_families_check FONT_FILE FAMILY TWO_CHARSET_FONT_FILE "
                    "TWO_CHARSET_FAMILY\n");
        return 2;
    }
    const std::wstring family = argv[2];
    const std::wstring two_charset_family = argv[4];

    const std::vector<std::wstring> before = gdi_font_families();
    check(!before.empty(), "lists installed families");
    check(std::find(before.begin(), before.end(), family) == before.end(),
          "the test font is not installed yet");

    check(AddFontResourceExW(argv[1], FR_PRIVATE, nullptr) > 0, "registers the test font");
    const std::vector<std::wstring> after = gdi_font_families();
    check(occurrences(after, family) == 1, "lists the registered font's family once");
    check(after.size() == before.size() + 1, "the list grew by the new family");

    check(AddFontResourceExW(argv[3], FR_PRIVATE, nullptr) > 0,
          "registers the font with two character sets");
    check(occurrences(families_per_charset(), two_charset_family) == 2,
          "an enumeration over every character set reports it twice");
    const std::vector<std::wstring> listed = gdi_font_families();
    check(occurrences(listed, two_charset_family) == 1, "the listing reports it once");

    std::vector<std::wstring> distinct = listed;
    std::sort(distinct.begin(), distinct.end());
    check(std::adjacent_find(distinct.begin(), distinct.end()) == distinct.end(),
          "no family is listed twice");
    std::printf("%zu families listed, %zu entries over every character set\n", listed.size(),
                families_per_charset().size());

    return summary();
}
