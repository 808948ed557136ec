// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Checks, under Wine, that a settings write like QSettings' (a lasting key below
// HKEY_CURRENT_USER\Software) fails while UserRegistryInMemory lives, leaves nothing behind,
// and works again afterwards.

#include "platform/registry_in_memory.h"
#include "tests/support/report.h"

#include <windows.h>

using check_report::check;
using check_report::summary;

namespace {

// Two levels deep, so that the cleanup in main can delete the parent TypariumCheck and take this
// key with it.
const wchar_t* const settings_key = L"Software\\TypariumCheck\\Qt";

// True only when both the key and its value were written; RegCreateKeyExW also creates missing
// parent keys.
bool write_setting() {
    HKEY key = nullptr;
    // The registry refuses a non-volatile key below a volatile one, so a volatile key here would
    // not test that refusal.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, settings_key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD color = 0x123456;
    const bool ok =
        RegSetValueExW(key, L"customColors", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&color),
                       sizeof color) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

// Looks for the key alone, so a key left without its value counts too.
bool setting_exists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, settings_key, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

} // namespace

int main() {
    // A key left by an interrupted run would make the check after the block fail.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\TypariumCheck");
    {
        // The block ends this object's life before the later checks, which must see the real
        // registry.
        const UserRegistryInMemory in_memory;
        check(in_memory.active(), "overrides HKEY_CURRENT_USER");
        check(!write_setting(), "a lasting settings key cannot be written meanwhile");
    }
    check(!setting_exists(), "nothing was left in the real registry");
    HKEY leftover = nullptr;
    check(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Typarium in-memory settings", 0, KEY_READ,
                        &leftover) != ERROR_SUCCESS,
          "the in-memory key is gone again");
    // The write must come first, since it creates the key setting_exists opens.
    check(write_setting() && setting_exists(), "settings are written as usual afterwards");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\TypariumCheck");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\TypariumCheck");

    return summary();
}
