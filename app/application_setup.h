#pragma once

// Process-wide set-up, done once after the application object exists and before the window
// is built: settings kept off the disk, and an interface font Qt can find at once.
void prepare_application();
