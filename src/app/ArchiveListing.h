// `pellimo --list-archive FILE`: an asset archive's objects, one "<index> <kind> <name>" line each.
#pragma once

#include <string>

namespace pellimo::app {

// Prints the listing to standard output and returns 0, or the archive's error line to standard
// error and returns 1. Every object is read and decoded, so a damaged entry is reported too.
int ListArchive(const std::string& path);

}  // namespace pellimo::app
