// MemoryFileSystem: files and folders in memory, for tests and fuzz targets, with faults that
// can be injected into any operation (a full disk, a read-only folder, a failing fsync, short
// writes) and a log of the operations done, to check their order.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace engine {

class MemoryFileSystem final : public FileSystem {
  public:
    enum class Op { READ, CREATE_FOLDERS, CREATE, WRITE, SYNC, CLOSE, RENAME, SYNC_FOLDER, REMOVE };

    MemoryFileSystem();

    // Test set-up and inspection, without faults and without entries in the log.
    void PutFile(const std::filesystem::path& path, std::string content);
    void PutFolder(const std::filesystem::path& folder);
    // A special file (a FIFO, say): it exists, but is neither a file nor a folder.
    void PutOther(const std::filesystem::path& path);
    std::optional<std::string> FileContent(const std::filesystem::path& path) const;
    // Every regular file by path.
    const std::map<std::string, std::string>& Files() const { return files_; }

    // Operation `op` fails with `error` on paths containing `pathPart` (any path when empty):
    // every time, or only the next `times` times.
    void Fail(Op op, int error, std::string pathPart = {}, int times = -1);
    void ClearFaults();
    // Each write writes at most `bytes` (0: no limit); the writer has to loop.
    void SetShortWrites(size_t bytes) { shortWrites_ = bytes; }
    // Bytes that can still be written in all; beyond, a write writes what fits, then ENOSPC.
    void SetSpaceLeft(std::optional<size_t> bytes) { spaceLeft_ = bytes; }

    // "create P", "write P N", "fsync P", "close P", "rename P Q", "fsync-folder F",
    // "remove P", "create-folders F" and "read P", in order, for the operations that succeeded.
    const std::vector<std::string>& Operations() const { return operations_; }
    void ClearOperations() { operations_.clear(); }
    int OpenHandles() const { return static_cast<int>(open_.size()); }

    FileKind Kind(const std::filesystem::path& path) override;
    int Size(const std::filesystem::path& path, std::uintmax_t& size) override;
    int ReadFile(const std::filesystem::path& path, std::string& out) override;
    int CreateFolders(const std::filesystem::path& folder) override;
    int CreateNew(const std::filesystem::path& path, int& handle) override;
    int Write(int handle, const char* data, size_t size, size_t& written) override;
    int Sync(int handle) override;
    int Close(int handle) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int SyncFolder(const std::filesystem::path& folder) override;
    int Remove(const std::filesystem::path& path) override;
    std::vector<std::string> List(const std::filesystem::path& folder) override;

  private:
    struct Fault {
        Op op;
        int error;
        std::string pathPart;
        int times;
    };
    static std::string Key(const std::filesystem::path& path);
    static std::string Parent(const std::string& key);
    int Injected(Op op, const std::string& path);
    void Record(std::string entry) { operations_.push_back(std::move(entry)); }

    std::map<std::string, std::string> files_;
    std::set<std::string> folders_;
    std::set<std::string> others_;
    std::map<int, std::string> open_;  // handle -> path
    int nextHandle_ = 3;
    std::vector<Fault> faults_;
    size_t shortWrites_ = 0;
    std::optional<size_t> spaceLeft_;
    std::vector<std::string> operations_;
};

}  // namespace engine
