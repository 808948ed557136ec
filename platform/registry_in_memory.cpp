// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/registry_in_memory.h"

#include <windows.h>

namespace {
const wchar_t* const volatile_key_path = L"Software\\Typarium in-memory settings";
}

UserRegistryInMemory::UserRegistryInMemory() {
    HKEY in_memory = nullptr;
    // On failure active_ stays false, so the destructor leaves the registry alone.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, volatile_key_path, 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &in_memory, nullptr) != ERROR_SUCCESS)
        return;
    active_ = RegOverridePredefKey(HKEY_CURRENT_USER, in_memory) == ERROR_SUCCESS;
    RegCloseKey(in_memory); // the override holds its own handle
}

UserRegistryInMemory::~UserRegistryInMemory() {
    if (!active_)
        return;
    // The override has to go first: while it stands, HKEY_CURRENT_USER means the volatile key
    // itself, and the deletions below would look for the path inside it, not beside the user's
    // real keys.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr); // the real key again
    RegDeleteTreeW(HKEY_CURRENT_USER, volatile_key_path);
    RegDeleteKeyW(HKEY_CURRENT_USER, volatile_key_path);
}
