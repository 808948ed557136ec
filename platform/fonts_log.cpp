// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/fonts_log.h"

// Only warnings by default: what the program could not do (FreeType not started, a font file
// Qt could not read). Its decisions are debug messages, which a user turns on to see why.
Q_LOGGING_CATEGORY(fonts_log, "typarium.fonts", QtWarningMsg)
