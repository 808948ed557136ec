// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/font_families.h"

// Every face passes the face check on Windows, so the toolkit's own fallback is kept.
QList<FallbackFace> fallback_faces(const QString&, QStringView) {
    return {};
}
