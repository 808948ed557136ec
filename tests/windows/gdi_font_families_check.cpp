// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Checks the Windows font enumeration on its own (built with MinGW, run under Wine): it lists
// the installed families, a font this program registers shows up under its family name, and
// a family covering two character sets is listed once, where an enumeration over every
// character set reports it twice; a family marked for the Japanese code page is listed without
// the vertical "@" form GDI reports beside it; a family whose name is longer than 31
// characters is listed cut, and the naming table of the font GDI selects for the cut name
// holds the whole name.
// usage: gdi_font_families_check FONT_FILE FAMILY TWO_CHARSET_FONT_FILE TWO_CHARSET_FAMILY
//                                JAPANESE_FONT_FILE JAPANESE_FAMILY LONG_NAME_FONT_FILE
//                                LONG_FAMILY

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

// `text` as a naming table stores it on the Windows platform: UTF-16, big-endian.
std::string utf16_big_endian(const std::wstring& text) {
    std::string bytes;
    for (const wchar_t unit : text) {
        bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
        bytes.push_back(static_cast<char>(unit & 0xFF));
    }
    return bytes;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 9) {
        std::printf("usage: gdi_font_families_check FONT_FILE FAMILY TWO_CHARSET_FONT_FILE "
                    "TWO_CHARSET_FAMILY JAPANESE_FONT_FILE JAPANESE_FAMILY LONG_NAME_FONT_FILE "
                    "LONG_FAMILY\n");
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

    const std::wstring japanese_family = argv[6];
    const std::wstring vertical_form = L"@" + japanese_family;
    check(AddFontResourceExW(argv[5], FR_PRIVATE, nullptr) > 0,
          "registers the font marked for the Japanese code page");
    check(occurrences(families_per_charset(), vertical_form) > 0,
          "GDI reports its vertical \"@\" form");
    const std::vector<std::wstring> with_japanese = gdi_font_families();
    check(occurrences(with_japanese, japanese_family) == 1, "the listing holds the family once");
    check(std::none_of(with_japanese.begin(), with_japanese.end(),
                       [](const std::wstring& family) { return family.starts_with(L'@'); }),
          "the listing holds no vertical \"@\" form");

    const std::wstring long_family = argv[8];
    const std::wstring cut = long_family.substr(0, LF_FACESIZE - 1);
    check(AddFontResourceExW(argv[7], FR_PRIVATE, nullptr) > 0,
          "registers the font whose name is longer than 31 characters");
    const std::vector<std::wstring> with_long = gdi_font_families();
    check(occurrences(with_long, cut) == 1 && occurrences(with_long, long_family) == 0,
          "GDI lists the long family by its first 31 characters");
    check(gdi_name_table(cut).find(utf16_big_endian(long_family)) != std::string::npos,
          "the naming table of the font selected by the cut name holds the whole name");
    check(gdi_name_table(L"No Such Typarium Family").find(utf16_big_endian(long_family)) ==
              std::string::npos,
          "another name selects another font's naming table");

    std::vector<std::wstring> distinct = listed;
    std::sort(distinct.begin(), distinct.end());
    check(std::adjacent_find(distinct.begin(), distinct.end()) == distinct.end(),
          "no family is listed twice");
    std::printf("%zu families listed, %zu entries over every character set\n", listed.size(),
                families_per_charset().size());

    return summary();
}
