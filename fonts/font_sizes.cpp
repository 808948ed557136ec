// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "fonts/font_sizes.h"

QStringList font_size_entries() {
    QStringList sizes;
    for (int points = 8; points <= 59; ++points)
        sizes.append(QString::number(points));
    return sizes;
}
