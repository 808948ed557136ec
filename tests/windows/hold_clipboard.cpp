// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Holds the Windows clipboard open, as a clipboard manager, a remote-desktop client or a
// program that hung while holding it does, until a line arrives on its input. Prints "held"
// once it holds the clipboard and "released" once it let go.

#include <cstdio>
#include <windows.h>

int main() {
    if (!OpenClipboard(nullptr)) {
        std::printf("could not open the clipboard: error %lu\n", GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    char line[16];
    std::fgets(line, sizeof line, stdin);
    const bool closed = CloseClipboard() != 0;
    std::puts(closed ? "released" : "could not close the clipboard");
    std::fflush(stdout);
    return closed ? 0 : 1;
}
