// The file layer under the data folder: the few file operations a save needs, so that the same
// code runs on the disk (RealFileSystem) and in memory with faults injected (MemoryFileSystem).
// Every operation returns 0 or the system's error number (errno); nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Error number of a read of something that is not a regular file (a folder, a FIFO, a device):
// it is never opened for reading, so a FIFO in place of a save cannot hang start-up.
inline constexpr int NOT_A_REGULAR_FILE = -1;

// The reason for an error number, e.g. "No space left on device".
std::string ErrorReason(int error);

enum class FileKind { NONE, REGULAR, FOLDER, OTHER };

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual FileKind Kind(const std::filesystem::path& path) = 0;
    // The size in bytes of a regular file (checked before reading one that may be huge).
    virtual int Size(const std::filesystem::path& path, std::uintmax_t& size) = 0;
    // The whole content of a regular file.
    virtual int ReadFile(const std::filesystem::path& path, std::string& out) = 0;
    // Creates the folder and its parents; 0 when it exists already.
    virtual int CreateFolders(const std::filesystem::path& folder) = 0;
    // Creates `path` as a new empty file open for writing (an old file of that name is removed
    // first, a link is never followed); `handle` is set on success.
    virtual int CreateNew(const std::filesystem::path& path, int& handle) = 0;
    // Writes up to `size` bytes; `written` is how many were (possibly fewer than asked).
    virtual int Write(int handle, const char* data, size_t size, size_t& written) = 0;
    virtual int Sync(int handle) = 0;
    virtual int Close(int handle) = 0;
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Makes the names in `folder` durable (after a rename).
    virtual int SyncFolder(const std::filesystem::path& folder) = 0;
    // Removes a file; ENOENT when there is none.
    virtual int Remove(const std::filesystem::path& path) = 0;
    // The names of the entries of `folder` (none when it cannot be listed).
    virtual std::vector<std::string> List(const std::filesystem::path& folder) = 0;
};

// The disk, through POSIX calls.
FileSystem& RealFileSystem();

}  // namespace engine
