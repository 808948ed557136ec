// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// Keeps QSettings files of this process off the disk. Qt's colour dialog stores the user's
// custom colours in the shared "QtProject" settings when a dialog closes; Typarium keeps no
// settings, so custom colours last for the run only.
// Call once, after the application object exists and before any dialog is shown.
// On Windows the native format is the registry, which this cannot redirect.
void keep_settings_off_disk();
