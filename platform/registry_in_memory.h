// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// Windows only. While an object of this class lives, this process's HKEY_CURRENT_USER is a
// volatile key: one kept in memory, never written to disk, and one under which no lasting
// key can be created. Qt's colour dialog writes custom colours to the registry when it is
// destroyed, and QSettings cannot be pointed elsewhere there; destroying the dialog while
// this lives makes that write fail, so nothing reaches the disk. The volatile key is deleted
// again afterwards.
class UserRegistryInMemory {
public:
    UserRegistryInMemory();
    ~UserRegistryInMemory();
    UserRegistryInMemory(const UserRegistryInMemory&) = delete;
    UserRegistryInMemory& operator=(const UserRegistryInMemory&) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
};
