// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// Process-wide set-up, done once after the application object exists and before the window
// is built: settings kept off the disk, an interface font Qt finds at once and that draws the
// program's own texts without failing, and the application's name and icon as desktops know
// them.
void prepare_application();
