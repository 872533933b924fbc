// Crash-safe whole-file writes: temporary file, fsync, rename, fsync of the folder.
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace engine {
namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

FileResult Failure(int error) {
    return {false, Reason(error)};
}

// write() may write less than asked (signals, full pipes); loop until all is written.
bool WriteAll(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; without it a power loss may bring the old name back.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path TempPathFor(const std::filesystem::path& path, int pid) {
    std::filesystem::path temp = path;
    temp += ".tmp." + std::to_string(pid != 0 ? pid : static_cast<int>(::getpid()));
    return temp;
}

int RemoveLeftoverTempFiles(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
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
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError)) ++removed;
    }
    return removed;
}

FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path temp = TempPathFor(path);
    // A temporary file left by a killed process is removed first, so it never blocks this write;
    // O_EXCL then makes sure we write a fresh file of our own, not through a link left there.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return Failure(errno);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Failure(errno);
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Failure(error);
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return Failure(error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return Failure(error);
    }
    SyncFolder(path.parent_path());
    return {};
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* reason) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (reason) *reason = Reason(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (reason) *reason = "not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (reason) *reason = Reason(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

}  // namespace engine
