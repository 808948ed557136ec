// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QLoggingCategory>

// The program's silent decisions about fonts: a face refused as damaged, a family given to Qt
// under a literal name, a fallback and the face fallen back to, a change in the installed
// fonts. Off by default; QT_LOGGING_RULES="typarium.fonts=true" (or "typarium.*=true") turns
// it on. What could not be done is a warning, shown by default: FreeType not started, a font
// file Qt could not read.
Q_DECLARE_LOGGING_CATEGORY(fonts_log)
