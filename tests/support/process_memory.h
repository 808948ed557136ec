// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// The process's own memory, as the kernel reports it in /proc/self/status.

#include <QFile>

enum class Memory {
    resident, // VmRSS: resident now
    peak,     // VmHWM: the most it has been resident
};

// In kB; -1 where it cannot be read.
inline long memory_kb(Memory which) {
    const QByteArray field = which == Memory::resident ? "VmRSS:" : "VmHWM:";
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// In MB; -1 where it cannot be read.
inline double memory_mb(Memory which) {
    const long kb = memory_kb(which);
    return kb < 0 ? -1 : double(kb) / 1024.0;
}
