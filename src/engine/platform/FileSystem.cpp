// The disk through POSIX calls.
#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// Keeps no state of its own: a handle is a plain file descriptor that the caller gets from
// CreateNew and must give back through Close, also after a failed Write or Sync.
class PosixFileSystem final : public FileSystem {
  public:
    FileKind Kind(const std::filesystem::path& path) override {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return FileKind::NONE;  // a dangling link too
        if (S_ISREG(info.st_mode)) return FileKind::REGULAR;
        if (S_ISDIR(info.st_mode)) return FileKind::FOLDER;
        return FileKind::OTHER;
    }

    int Size(const std::filesystem::path& path, std::uintmax_t& size) override {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return errno;
        if (!S_ISREG(info.st_mode)) return NOT_A_REGULAR_FILE;
        size = static_cast<std::uintmax_t>(info.st_size);
        return 0;
    }

    int ReadFile(const std::filesystem::path& path, std::string& out) override {
        out.clear();
        // Without O_NONBLOCK, opening a FIFO would wait for a writer. The type is then checked on
        // the open descriptor, so the file checked is the very one read.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return errno;
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return NOT_A_REGULAR_FILE;
        }
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                // Saved before the close, which may overwrite errno.
                int error = errno;
                ::close(fd);
                return error;
            }
            if (n == 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        return 0;
    }

    int CreateFolders(const std::filesystem::path& folder) override {
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) return 0;
        std::filesystem::create_directories(folder, ec);
        if (ec) return ec.value();
        // Confirms the result, so a path that exists as something other than a folder gives an
        // error even if the call above reported none.
        return std::filesystem::is_directory(folder, ec) ? 0 : ENOTDIR;
    }

    int CreateNew(const std::filesystem::path& path, int& handle) override {
        // A temporary file left by a killed process is removed first, so it never blocks this
        // write; O_EXCL then makes sure we write a fresh file of our own, not through a link.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return errno;
        handle = fd;
        return 0;
    }

    int Write(int handle, const char* data, size_t size, size_t& written) override {
        written = 0;
        for (;;) {
            // A short count is passed on as success: if 1000 of 4096 bytes fit, written is 1000
            // and WriteAll calls again with the rest. Only an interrupted call is repeated here.
            ssize_t n = ::write(handle, data, size);
            if (n >= 0) {
                written = static_cast<size_t>(n);
                return 0;
            }
            if (errno != EINTR) return errno;
        }
    }

    int Sync(int handle) override { return ::fsync(handle) == 0 ? 0 : errno; }
    int Close(int handle) override { return ::close(handle) == 0 ? 0 : errno; }

    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        // An existing target is replaced in one step, which the atomic write relies on. Both paths
        // must be on one file system, hence the temporary file beside its target.
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int SyncFolder(const std::filesystem::path& folder) override {
        int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        int error = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        // Some file systems cannot sync a folder at all; there is nothing more to make durable.
        if (error == EINVAL || error == ENOTSUP) error = 0;
        return error;
    }

    int Remove(const std::filesystem::path& path) override {
        // Removes a link itself, not the file it points to.
        return ::unlink(path.c_str()) == 0 ? 0 : errno;
    }

    std::vector<std::string> List(const std::filesystem::path& folder) override {
        std::vector<std::string> names;
        std::error_code ec;
        // With ec given, a folder that cannot be opened yields an end iterator instead of
        // throwing, so the list stays empty. Subfolders are listed by name but not entered.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

}  // namespace

std::string ErrorReason(int error) {
    // This value is not a system error number, so it must be handled before strerror.
    if (error == NOT_A_REGULAR_FILE) return "not a regular file";
    return std::strerror(error);
}

FileSystem& RealFileSystem() {
    // Built on the first call and kept until exit, so a DataFolder can hold a pointer to it.
    static PosixFileSystem instance;
    return instance;
}

}  // namespace engine
