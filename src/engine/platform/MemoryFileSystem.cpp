// Files in memory with injected faults.
#include "engine/platform/MemoryFileSystem.h"

#include <algorithm>
#include <cerrno>

namespace engine {

// Simulates a file system in three containers, for files, folders and special entries, all keyed
// by normalised path. An operation that can be made to fail asks Injected for an error, checks the
// containers, changes them and logs itself only on success; it returns 0 or an error code. Written
// files go through CreateNew, Write, Sync and Close, joined by a handle that maps to a path. The
// roots "/" and "." are put in here because the walks up through Parent stop only at a known
// folder.
MemoryFileSystem::MemoryFileSystem() {
    folders_.insert("/");
    folders_.insert(".");
}

// Gives one spelling per path, so that lookups agree: "saves/./a/" becomes "saves/a", and an empty
// path becomes ".". It works on the text alone, so links and the current folder play no part.
std::string MemoryFileSystem::Key(const std::filesystem::path& path) {
    std::string key = path.lexically_normal().generic_string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key.empty() ? "." : key;
}

// "saves/a" gives "saves", "/a" gives "/" and "a" gives ".". Both roots are their own parent.
std::string MemoryFileSystem::Parent(const std::string& key) {
    const size_t slash = key.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : key.substr(0, slash);
}

void MemoryFileSystem::PutFile(const std::filesystem::path& path, std::string content) {
    const std::string key = Key(path);
    for (std::string p = Parent(key); !folders_.count(p); p = Parent(p)) folders_.insert(p);
    files_[key] = std::move(content);
}

void MemoryFileSystem::PutFolder(const std::filesystem::path& folder) {
    for (std::string p = Key(folder); !folders_.count(p); p = Parent(p)) folders_.insert(p);
}

void MemoryFileSystem::PutOther(const std::filesystem::path& path) {
    const std::string key = Key(path);
    PutFolder(Parent(key));
    others_.insert(key);
}

std::optional<std::string> MemoryFileSystem::FileContent(const std::filesystem::path& path) const {
    auto it = files_.find(Key(path));
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

// A negative `times` never runs out. Faults are tried in the order added, so an earlier one hides
// a later one that matches the same call.
void MemoryFileSystem::Fail(Op op, int error, std::string pathPart, int times) {
    faults_.push_back({op, error, std::move(pathPart), times});
}

// Also lifts the write size and space limits; the log and the files stay.
void MemoryFileSystem::ClearFaults() {
    faults_.clear();
    shortWrites_ = 0;
    spaceLeft_.reset();
}

// Returns the error of the first live fault that matches, and uses up one of its times; 0 means no
// fault. `path` is a normalised key, so a `pathPart` such as "./a" may never match.
int MemoryFileSystem::Injected(Op op, const std::string& path) {
    for (Fault& fault : faults_) {
        if (fault.op != op || fault.times == 0) continue;
        if (!fault.pathPart.empty() && path.find(fault.pathPart) == std::string::npos) continue;
        if (fault.times > 0) --fault.times;
        return fault.error;
    }
    return 0;
}

FileKind MemoryFileSystem::Kind(const std::filesystem::path& path) {
    const std::string key = Key(path);
    if (files_.count(key)) return FileKind::REGULAR;
    if (folders_.count(key)) return FileKind::FOLDER;
    if (others_.count(key)) return FileKind::OTHER;
    return FileKind::NONE;
}

// `size` is set only on success. Like Kind and List, this takes no faults and leaves no log entry.
int MemoryFileSystem::Size(const std::filesystem::path& path, std::uintmax_t& size) {
    const std::string key = Key(path);
    auto it = files_.find(key);
    if (it == files_.end()) return Kind(path) == FileKind::NONE ? ENOENT : NOT_A_REGULAR_FILE;
    size = it->second.size();
    return 0;
}

int MemoryFileSystem::ReadFile(const std::filesystem::path& path, std::string& out) {
    const std::string key = Key(path);
    out.clear();
    // Faults come before the lookup, so a read can be made to fail even on a path that does not
    // exist.
    if (int error = Injected(Op::READ, key)) return error;
    if (folders_.count(key) || others_.count(key)) return NOT_A_REGULAR_FILE;
    auto it = files_.find(key);
    if (it == files_.end()) return ENOENT;
    out = it->second;
    Record("read " + key);
    return 0;
}

int MemoryFileSystem::CreateFolders(const std::filesystem::path& folder) {
    const std::string key = Key(folder);
    // A folder that exists already succeeds before any fault is tried, and adds nothing to the
    // log.
    if (folders_.count(key)) return 0;
    if (int error = Injected(Op::CREATE_FOLDERS, key)) return error;
    std::vector<std::string> missing;
    // Collects the missing levels up to the first known folder and inserts them only afterwards,
    // so ENOTDIR leaves the tree unchanged.
    for (std::string p = key; !folders_.count(p); p = Parent(p)) {
        if (files_.count(p) || others_.count(p)) return ENOTDIR;
        missing.push_back(p);
    }
    folders_.insert(missing.begin(), missing.end());
    Record("create-folders " + key);
    return 0;
}

int MemoryFileSystem::CreateNew(const std::filesystem::path& path, int& handle) {
    const std::string key = Key(path);
    if (int error = Injected(Op::CREATE, key)) return error;
    const std::string parent = Parent(key);
    if (!folders_.count(parent)) return files_.count(parent) ? ENOTDIR : ENOENT;
    if (folders_.count(key)) return EISDIR;
    // Creates the file, or empties one that is already there.
    files_[key].clear();
    others_.erase(key);
    // Handle numbers are not reused, so a closed handle keeps giving EBADF instead of reaching a
    // newer file.
    handle = nextHandle_++;
    open_[handle] = key;
    Record("create " + key);
    return 0;
}

int MemoryFileSystem::Write(int handle, const char* data, size_t size, size_t& written) {
    written = 0;
    auto it = open_.find(handle);
    if (it == open_.end()) return EBADF;
    if (int error = Injected(Op::WRITE, it->second)) return error;
    // The write size limit applies first, then the space left. Writing 10 bytes with a limit of 4
    // and 6 bytes of space takes 4, then 2, then gives ENOSPC.
    size_t n = size;
    if (shortWrites_ > 0) n = std::min(n, shortWrites_);
    if (spaceLeft_) {
        // An empty write still succeeds on a full disk.
        if (*spaceLeft_ == 0 && n > 0) return ENOSPC;
        n = std::min(n, *spaceLeft_);
        *spaceLeft_ -= n;
    }
    // The handle holds a path, not the file itself: after a rename it still looks under the old
    // name.
    auto file = files_.find(it->second);
    if (file == files_.end()) return EBADF;  // removed while open: keep it simple, refuse
    file->second.append(data, n);
    written = n;
    Record("write " + it->second + " " + std::to_string(n));
    return 0;
}

int MemoryFileSystem::Sync(int handle) {
    auto it = open_.find(handle);
    if (it == open_.end()) return EBADF;
    if (int error = Injected(Op::SYNC, it->second)) return error;
    Record("fsync " + it->second);
    return 0;
}

int MemoryFileSystem::Close(int handle) {
    auto it = open_.find(handle);
    if (it == open_.end()) return EBADF;
    // Copied because erasing the entry destroys the string it refers to.
    const std::string key = it->second;
    open_.erase(it);  // closed even when it reports an error, as close() does
    if (int error = Injected(Op::CLOSE, key)) return error;
    Record("close " + key);
    return 0;
}

int MemoryFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::string a = Key(from);
    const std::string b = Key(to);
    // Only the source path is matched against faults, not the target.
    if (int error = Injected(Op::RENAME, a)) return error;
    if (!folders_.count(Parent(b))) return ENOENT;
    if (folders_.count(b)) return EISDIR;
    if (auto it = files_.find(a); it != files_.end()) {
        // The content is taken out and the old entry erased before the target is set, so renaming
        // a file to itself keeps it.
        std::string content = std::move(it->second);
        files_.erase(it);
        // A replaced target may be of the other kind; erasing it keeps the path in one container
        // only.
        others_.erase(b);
        files_[b] = std::move(content);
    } else if (others_.count(a)) {
        others_.erase(a);
        files_.erase(b);
        others_.insert(b);
    } else {
        return ENOENT;
    }
    Record("rename " + a + " " + b);
    return 0;
}

int MemoryFileSystem::SyncFolder(const std::filesystem::path& folder) {
    const std::string key = Key(folder);
    if (int error = Injected(Op::SYNC_FOLDER, key)) return error;
    if (!folders_.count(key)) return ENOENT;
    Record("fsync-folder " + key);
    return 0;
}

int MemoryFileSystem::Remove(const std::filesystem::path& path) {
    const std::string key = Key(path);
    if (int error = Injected(Op::REMOVE, key)) return error;
    if (folders_.count(key)) return EISDIR;
    if (!files_.erase(key) && !others_.erase(key)) return ENOENT;
    Record("remove " + key);
    return 0;
}

std::vector<std::string> MemoryFileSystem::List(const std::filesystem::path& folder) {
    const std::string key = Key(folder);
    std::vector<std::string> names;
    auto add = [&](const std::string& entry) {
        // Takes direct children only. The first test drops a root, which is its own parent. For a
        // name without a slash, npos + 1 wraps to 0 and the whole name is kept.
        if (entry != key && Parent(entry) == key) names.push_back(entry.substr(entry.rfind('/') + 1));
    };
    for (const auto& [path, content] : files_) add(path);
    for (const std::string& path : folders_) add(path);
    for (const std::string& path : others_) add(path);
    // Each container is sorted by itself, but the three runs joined together are not.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
