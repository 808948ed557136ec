#pragma once

// Keeps every QSettings of this process off the disk. Qt's colour dialog stores the user's
// custom colours in the shared "QtProject" settings (on Windows the registry) when a dialog
// closes; Typarium keeps no settings, so custom colours last for the run only.
// Call once, after the application object exists and before any dialog is shown.
void keep_settings_off_disk();
