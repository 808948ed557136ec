// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QStringList>
#include <functional>

using FcConfig = struct _FcConfig;

// The main (first) family name of every font `config` knows (nullptr: fontconfig's current
// configuration), in fontconfig's order, listed now without any reuse. Linux only.
QStringList fontconfig_family_names(FcConfig* config);

// Has `during_reload` called in each later load of the system listing (empty: nothing), after
// fontconfig has read the fonts and before the load ends: where a font copied in while
// fontconfig scans lands once its folder has been read. Lets a test make that race happen.
void run_during_font_reloads(std::function<void()> during_reload);
