// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QString>

// When a file was last changed and how big it is: a file replaced or rewritten differs in one.
// Both are -1 for a file that cannot be found.
struct FileStamp {
    long long modified_ns = -1;
    long long bytes = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(const QString& path);
