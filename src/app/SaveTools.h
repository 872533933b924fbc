// The saves' tools of the program: `--print-saves`, `--save-journal`, and the kill switch the
// kill soak (scripts/kill-soak) sets to stop the game in the middle of a save.
//
// PELLIMO_KILL_IN_SAVE="N STEP" makes the process SIGKILL itself during its Nth save, at STEP:
// "create" (the temporary file made), "write" (half the text written), "fsync" (all written and
// synced), "rename" (renamed over the save, the folder not yet synced). Unset, saves go straight
// to the disk.
#pragma once

#include "app/CommandLine.h"
#include "engine/platform/FileSystem.h"

namespace pellimo::app {

// The file layer the run's saves go through: the disk, or the disk with the kill switch.
engine::FileSystem& SaveFileSystem();

// Opens --save-journal when given; false after printing why it cannot be.
bool OpenSaveJournal(const AppOptions& options);

// --print-saves: loads the progress of the data folder through the repository and prints every
// value and the user id as one JSON object on standard output. Exit 0, or 1 when anything
// needed recovery (a warning or error while loading) or the folder cannot be read.
int PrintSaves(const AppOptions& options);

}  // namespace pellimo::app
