// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/font_families.h"
#include "platform/gdi_font_families.h"

#include <windows.h>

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
    // The face GDI picks for the name: the family itself when installed, else GDI's own
    // substitute (its font mapper, and the FontSubstitutes of the registry).
    LOGFONTW request{};
    request.lfCharSet = DEFAULT_CHARSET;
    family.left(LF_FACESIZE - 1).toWCharArray(request.lfFaceName);
    HDC context = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirectW(&request);
    HGDIOBJ previous = SelectObject(context, font);
    wchar_t face[LF_FACESIZE] = {};
    const int copied = GetTextFaceW(context, LF_FACESIZE, face);
    SelectObject(context, previous);
    DeleteObject(font);
    DeleteDC(context);
    return copied > 0 ? QString::fromWCharArray(face) : QString();
}

QList<FontFile> font_files_of_family(const QString&) {
    return {}; // Qt's Windows font database follows fonts installed while it runs
}

QList<FontFile> font_files_drawn_for(const QString&, const QString&) {
    return {};
}
