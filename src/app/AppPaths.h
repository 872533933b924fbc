// Where the program finds its content and keeps the player's screenshots. The data folder is the
// platform's (engine/platform/DataFolder.h: --data-dir, else $PELLIMO_DATA_DIR, else
// $XDG_DATA_HOME/pellimo, else ~/.local/share/pellimo); the content folder is the one the content
// checker reads (app/ContentCheck.h).
#pragma once

#include <string>

namespace pellimo::app {

struct AppOptions;

// Throws InvalidOperationError when no variable names a folder.
std::string DataDir(const AppOptions& options);
std::string ContentDir(const AppOptions& options);
// A fresh "screenshots/screenshot-NNNN.png" under the data folder (the first number not taken).
std::string NextScreenshotPath(const AppOptions& options);

}  // namespace pellimo::app
