// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QStringList>
#include <functional>

// Lists the installed font families in the order the system reports them: not sorted,
// filtered or de-duplicated. Each call answers for the fonts installed at that moment, so
// fonts installed or removed since the last call are seen; where the system can tell that
// nothing changed (fontconfig), the last listing is handed out again. Tests hand the window
// a lister over a fixed list instead.
using FamilyLister = std::function<QStringList()>;

// The lister backed by the operating system (fontconfig on Linux, GDI on Windows).
FamilyLister system_font_families();

// The name the system and Qt know `family` by: on Windows, where GDI names a family by at
// most 31 characters, its first 31 characters (GDI lists a longer name cut so, and the
// listing here gives the whole name read from the font); elsewhere `family` itself.
QString name_known_to_system(const QString& family);

// The installed family the system would draw `family` in: `family` itself when installed,
// else the system's own choice of a substitute. Empty when nothing is installed.
QString closest_installed_family(const QString& family);

// One installed font: its file and the index of the face within it (a collection holds
// several).
struct FontFile {
    QString path;
    int face_index = 0;
    // The style name the system lists the face under first (fontconfig's preferred one, the
    // font's typographic style name where it has one); empty where it lists none.
    QString listed_style;
    bool operator==(const FontFile&) const = default;
};

// The files of the installed fonts of `family` (exact name), as installed at this moment
// (so a font installed a moment ago is included). Empty where the system gives no file
// names.
QList<FontFile> font_files_of_family(const QString& family);

// The files of the installed fonts Qt may draw for `family` from `foundry`, as installed at
// this moment. Qt's font database takes names that differ only in letter case for one family,
// and names the foundry it picked ("Family [Foundry]") when two or more provide the family;
// so: every font with a family name equal to `family` in all but letter case, from `foundry`
// (letter case aside, as Qt compares foundries). From every foundry when `foundry` is empty or
// none of those fonts is from it. Empty where the system gives no file names.
QList<FontFile> font_files_drawn_for(const QString& family, const QString& foundry);

// One family in the order the system falls back through, with the characters of a text it
// has.
struct FallbackFace {
    QString family;
    QString characters; // each once, in the order of the text
    qsizetype rank = 0; // its place in the order, the same for every text
};

// The installed families the system falls back to for `family`, best first as the system
// sorts them for that name (the order Qt's own fallback follows), each once and only those
// that have a character of `text`, with the characters of `text` each has. `family` itself
// is left out. On Windows, where the system gives no such order, the order of Qt 6.4's
// Windows font database: its fixed families, then every installed family sorted by name.
QList<FallbackFace> fallback_faces(const QString& family, QStringView text);
