// Crash-safe whole-file writes: temporary file, fsync, rename, fsync of the folder.
#include "engine/platform/AtomicFile.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace engine {
namespace {

FileResult Failure(WriteStep step, int error) {
    return {false, ErrorReason(error), step, error};
}

// A write may write less than asked (signals, nearly full disks); loop until all is written. A
// write that makes no progress without an error is a full disk.
int WriteAll(FileSystem& fs, int handle, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        size_t written = 0;
        if (int error = fs.Write(handle, data, left, written)) return error;
        if (written == 0) return ENOSPC;
        data += written;
        left -= written;
    }
    return 0;
}

}  // namespace

std::filesystem::path TempPathFor(const std::filesystem::path& path, int pid) {
    std::filesystem::path temp = path;
    temp += ".tmp." + std::to_string(pid != 0 ? pid : static_cast<int>(::getpid()));
    return temp;
}

int RemoveLeftoverTempFiles(const std::filesystem::path& folder, FileSystem& fs) {
    int removed = 0;
    for (const std::string& name : fs.List(folder)) {
        const size_t mark = name.rfind(".tmp.");
        // Only the game's own files (".json") are written this way; anything else is not ours.
        if (mark == std::string::npos || mark < 5 || name.compare(mark - 5, 5, ".json") != 0)
            continue;
        const std::string digits = name.substr(mark + 5);
        int pid = 0;
        auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (err != std::errc() || end != digits.data() + digits.size() || pid <= 0) continue;
        // A live process may be half-way through its write: only the dead leave leftovers.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        if (fs.Remove(folder / name) == 0) ++removed;
    }
    return removed;
}

FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                               FileSystem& fs) {
    const std::filesystem::path temp = TempPathFor(path);
    int handle = -1;
    if (int error = fs.CreateNew(temp, handle)) return Failure(WriteStep::CREATE_TEMP, error);
    auto abandon = [&](WriteStep step, int error) {
        fs.Remove(temp);
        return Failure(step, error);
    };
    if (int error = WriteAll(fs, handle, text)) {
        fs.Close(handle);
        return abandon(WriteStep::WRITE, error);
    }
    if (int error = fs.Sync(handle)) {
        fs.Close(handle);
        return abandon(WriteStep::SYNC, error);
    }
    if (int error = fs.Close(handle)) return abandon(WriteStep::CLOSE, error);
    if (int error = fs.Rename(temp, path)) return abandon(WriteStep::RENAME, error);
    // Makes the rename itself durable; without it a power loss may bring the old name back.
    const std::filesystem::path folder = path.parent_path();
    if (int error = fs.SyncFolder(folder.empty() ? std::filesystem::path(".") : folder)) {
        return Failure(WriteStep::SYNC_FOLDER, error);
    }
    return {};
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* reason,
                                         FileSystem& fs) {
    std::string text;
    if (int error = fs.ReadFile(path, text)) {
        if (reason) *reason = ErrorReason(error);
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
