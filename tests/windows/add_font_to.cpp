// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Installs a font for a running program, as installing a font on Windows does for every
// program of the session at once. Wine keeps the fonts AddFontResourceW adds per process, so
// the call is made inside the program's own process, by a thread started there. Prints
// "added N" with the number of fonts the call added.
// usage: add_font_to.exe PROGRAM_FILE_NAME FONT_PATH

#include <cstdio>
#include <cwchar>
// tlhelp32.h needs the types of windows.h.
// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

namespace {

DWORD process_named(const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, name) == 0)
            found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3)
        return 2;
    const DWORD id = process_named(argv[1]);
    HANDLE process = id ? OpenProcess(PROCESS_ALL_ACCESS, FALSE, id) : nullptr;
    if (!process) {
        std::printf("no running %ls\n", argv[1]);
        return 1;
    }
    // The font's path, written into the program's memory for the call there.
    const SIZE_T bytes = (std::wcslen(argv[2]) + 1) * sizeof(wchar_t);
    void* path = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!path || !WriteProcessMemory(process, path, argv[2], bytes, nullptr)) {
        std::printf("cannot write into the program: error %lu\n", GetLastError());
        return 1;
    }
    // gdi32.dll lies at the same address in every process, so this one's AddFontResourceW is
    // the program's; it takes one argument, as a thread's start does.
    const auto add_font = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"gdi32.dll"), "AddFontResourceW")));
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, add_font, path, 0, nullptr);
    if (!thread || WaitForSingleObject(thread, 30000) != WAIT_OBJECT_0) {
        std::printf("the call in the program did not run: error %lu\n", GetLastError());
        return 1;
    }
    DWORD added = 0;
    GetExitCodeThread(thread, &added);
    std::printf("added %lu\n", added);
    return added ? 0 : 1;
}
