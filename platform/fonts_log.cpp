// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/fonts_log.h"

// Only warnings by default, and nothing here warns: a user turns it on to see why.
Q_LOGGING_CATEGORY(fonts_log, "typarium.fonts", QtWarningMsg)
