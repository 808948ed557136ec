// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Prints the font families GDI reports, one a line in UTF-8, as the Windows program reads
// them (vertical "@" forms left out; a name longer than 31 characters cut, as GDI has it):
// the reference the Wine check compares the program's drop-down with.

#include "platform/gdi_font_families.h"

#include <cstdio>
#include <string>
#include <windows.h>

int main() {
    for (const std::wstring& family : gdi_font_families()) {
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, family.data(), static_cast<int>(family.size()), nullptr,
                                0, nullptr, nullptr);
        std::string utf8(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, family.data(), static_cast<int>(family.size()), utf8.data(),
                            size, nullptr, nullptr);
        std::printf("%s\n", utf8.c_str());
    }
    return 0;
}
