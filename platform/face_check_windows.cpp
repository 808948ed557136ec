// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/face_check.h"

// The toolkit draws with the system's own renderer on Windows, which handles damaged glyphs
// itself.
bool draws_cleanly(const QString&, double, double, QStringView, const QString&) {
    return true;
}
