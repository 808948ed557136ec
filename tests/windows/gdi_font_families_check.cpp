// Checks the Windows font enumeration on its own (built with MinGW, run under Wine): it lists
// the installed families, and a font this program registers shows up under its family name.
// usage: gdi_font_families_check FONT_FILE FAMILY

#include "platform/gdi_font_families.h"
#include "tests/windows/check.h"

#include <algorithm>
#include <windows.h>

using windows_check::check;
using windows_check::summary;

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::printf("usage: gdi_font_families_check FONT_FILE FAMILY\n");
        return 2;
    }
    const std::wstring family = argv[2];

    const std::vector<std::wstring> before = gdi_font_families();
    check(!before.empty(), "lists installed families");
    check(std::find(before.begin(), before.end(), family) == before.end(),
          "the test font is not installed yet");

    check(AddFontResourceExW(argv[1], FR_PRIVATE, nullptr) > 0, "registers the test font");
    const std::vector<std::wstring> after = gdi_font_families();
    check(std::find(after.begin(), after.end(), family) != after.end(),
          "lists the registered font's family");
    check(after.size() > before.size(), "the list grew by the new family");

    return summary();
}
