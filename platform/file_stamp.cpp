// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/file_stamp.h"

#include <QFile>
#include <sys/stat.h>

FileStamp stamp_of(const QString& path) {
    struct stat info {};
    // Any stat() failure, not just a missing file, gives the default stamp, so two failed look-ups
    // compare equal.
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // Seconds are widened before multiplying; 2 s and 5 ns give 2'000'000'005.
    return {static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            static_cast<long long>(info.st_size)};
}
