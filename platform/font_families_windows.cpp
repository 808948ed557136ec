// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/cut_family_names.h"
#include "platform/font_families.h"
#include "platform/gdi_font_families.h"

#include <windows.h>

namespace {

// GDI names a family by at most this many characters, and lists a longer name cut to them.
constexpr qsizetype gdi_name_length = LF_FACESIZE - 1;

// The whole name of a family GDI lists as `listed`, read from the naming table of the font
// GDI selects for it, in the language GDI chose the listed name in.
QString whole_name(const std::wstring& listed) {
    const QString cut = QString::fromStdWString(listed);
    if (cut.size() < gdi_name_length)
        return cut;
    const std::string table = gdi_name_table(listed);
    return whole_family_name(cut, QByteArray::fromRawData(table.data(), qsizetype(table.size())),
                             GetUserDefaultUILanguage());
}

QStringList system_families() {
    QStringList names;
    for (const std::wstring& family : gdi_font_families())
        names.append(whole_name(family));
    return names;
}

} // namespace

FamilyLister system_font_families() {
    return system_families;
}

QString name_known_to_system(const QString& family) {
    return family.left(gdi_name_length);
}

QString closest_installed_family(const QString& family) {
    // The face GDI picks for the name: the family itself when installed, else GDI's own
    // substitute (its font mapper, and the FontSubstitutes of the registry).
    const QString known = name_known_to_system(family);
    LOGFONTW request{};
    request.lfCharSet = DEFAULT_CHARSET;
    known.toWCharArray(request.lfFaceName);
    HDC context = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirectW(&request);
    HGDIOBJ previous = SelectObject(context, font);
    wchar_t face[LF_FACESIZE] = {};
    const int copied = GetTextFaceW(context, LF_FACESIZE, face);
    SelectObject(context, previous);
    DeleteObject(font);
    DeleteDC(context);
    if (copied <= 0)
        return {};
    const QString picked = QString::fromWCharArray(face);
    return picked == known ? family : picked;
}

// GDI gives no font files by family. Qt 6.4's Windows font database reads the system's
// families once, at its first use, and not again when fonts are installed or removed;
// drawable_family() has it read them again when a listed family is new to it.
QList<FontFile> font_files_of_family(const QString&) {
    return {};
}

QList<FontFile> font_files_drawn_for(const QString&, const QString&) {
    return {};
}
