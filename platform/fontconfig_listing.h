// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QStringList>

using FcConfig = struct _FcConfig;

// The main (first) family name of every font `config` knows (nullptr: fontconfig's current
// configuration), in fontconfig's order, listed now without any reuse. Linux only.
QStringList fontconfig_family_names(FcConfig* config);
