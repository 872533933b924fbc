// Whole-file reads and crash-safe whole-file writes.
//
// A write goes to "<path>.tmp.<pid>" in the same folder, is written whole and synced, then
// renamed over <path>, and the folder is synced: a crash at any moment leaves the old or the new
// content, never a mix, and the temporary file is never read as the file. The process id keeps
// two programs on one folder (parallel test runs) from writing into each other's temporary file;
// a temporary file left by a killed process is removed by RemoveLeftoverTempFiles, or replaced by
// the next write of a process that has the same id.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/FileSystem.h"

namespace engine {

// The step of a write that failed. Before RENAME the old file is untouched; a failed
// SYNC_FOLDER comes after the new content took the name, but it may not survive a power loss.
enum class WriteStep { NONE, CREATE_FOLDER, CREATE_TEMP, WRITE, SYNC, CLOSE, RENAME, SYNC_FOLDER };

struct FileResult {
    bool ok = true;
    std::string reason;  // the system's reason when !ok, e.g. "Read-only file system"
    WriteStep step = WriteStep::NONE;
    int error = 0;
};

// The temporary file a write of `path` by process `pid` goes through (default: this process).
std::filesystem::path TempPathFor(const std::filesystem::path& path, int pid = 0);

// Removes the temporary files in `folder` of processes that no longer run; returns how many.
int RemoveLeftoverTempFiles(const std::filesystem::path& folder, FileSystem& fs = RealFileSystem());

// Replaces the content of `path` with `text` atomically: write, fsync, rename, fsync of the
// folder. On a failure before the rename the old file is untouched and the temporary file
// removed.
FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                               FileSystem& fs = RealFileSystem());

// The whole content of `path`; none with `reason` set when it cannot be read (missing included).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::string* reason = nullptr,
                                         FileSystem& fs = RealFileSystem());

}  // namespace engine
