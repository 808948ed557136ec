// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/font_families.h"
#include "platform/gdi_font_families.h"

namespace {

QStringList system_families() {
    QStringList names;
    for (const std::wstring& family : gdi_font_families())
        names.append(QString::fromStdWString(family));
    return names;
}

} // namespace

FamilyLister system_font_families() {
    return system_families;
}

QString closest_installed_family(const QString& family) {
    return family; // GDI substitutes missing families itself
}

QList<FontFile> font_files_of_family(const QString&) {
    return {}; // Qt's Windows font database follows fonts installed while it runs
}

QList<FontFile> font_files_drawn_for(const QString&, const QString&) {
    return {};
}
