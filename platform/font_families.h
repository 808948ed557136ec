#pragma once

#include <QStringList>
#include <functional>

// Lists the installed font families in the order the system reports them: not sorted,
// filtered or de-duplicated. Each call asks again, so fonts installed since the last call
// are included. Tests hand the window a lister over a fixed list instead.
using FamilyLister = std::function<QStringList()>;

// The lister backed by the operating system (fontconfig on Linux, GDI on Windows).
FamilyLister system_font_families();

// The installed family the system would draw `family` in: `family` itself when installed,
// else the system's own choice of a substitute. Empty when nothing is installed.
QString closest_installed_family(const QString& family);

// The files of the installed fonts of `family`, asked of the system afresh (so a font
// installed a moment ago is included). Empty where the system gives no file names.
QStringList font_files_of_family(const QString& family);
