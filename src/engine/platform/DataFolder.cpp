// The player's data folder: location rules and logged whole-file access.
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <map>
#include <set>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

SaveNoticeHook& Hook() {
    static SaveNoticeHook hook;
    return hook;
}

// The failures reported and not yet saved again, by file, while their folder is in use: a hook
// set later (the window's notice comes with the scene, after the first saves of a start) hears
// them first.
struct PendingFailure {
    std::string line;
    std::string reason;
};
std::map<std::string, PendingFailure>& Pending() {
    static std::map<std::string, PendingFailure> pending;
    return pending;
}

}  // namespace

void SetSaveNoticeHook(SaveNoticeHook hook) {
    Hook() = std::move(hook);
    if (!Hook()) return;
    const auto pending = Pending();  // a hook may save, and so change the record
    for (const auto& [file, failure] : pending) Hook()(SaveNotice{failure.line, file, failure.reason, true});
}

// What has failed in the folder and not been saved since.
struct DataFolder::Health {
    bool folderUnwritable = false;  // the folder could not be created, or no file made in it
    std::set<std::string> failing;  // files whose last write failed
    std::set<std::string> reported;  // paths of the failures reported and not saved since
    ~Health() {
        for (const std::string& path : reported) Pending().erase(path);
    }

    void Report(LogLevel level, const std::string& line, const std::filesystem::path& file, const std::string& reason,
                bool failed) {
        Log::Write(level, line);
        const std::string path = file.string();
        if (failed) {
            Pending()[path] = {line, reason};
            reported.insert(path);
        } else if (reported.erase(path)) {
            Pending().erase(path);
        }
        if (Hook()) Hook()(SaveNotice{line, path, reason, failed});
    }
    void Forget(const std::filesystem::path& file) {
        if (reported.erase(file.string())) Pending().erase(file.string());
    }
};

std::filesystem::path ResolveDataFolder(std::string_view dataDirFlag) {
    if (!dataDirFlag.empty()) return std::filesystem::path(dataDirFlag);
    if (std::string dir = Env("PELLIMO_DATA_DIR"); !dir.empty()) return dir;
    // Relative values are invalid by the XDG rules: they would follow the working folder.
    if (std::string xdg = Env("XDG_DATA_HOME"); std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "pellimo";
    }
    if (std::string home = Env("HOME"); std::filesystem::path(home).is_absolute()) {
        return std::filesystem::path(home) / ".local" / "share" / "pellimo";
    }
    throw InvalidOperationError(
        "no data folder: give --data-dir, or set PELLIMO_DATA_DIR, XDG_DATA_HOME or HOME");
}

DataFolder::DataFolder(std::filesystem::path folder, FileSystem& fs)
    // An empty folder would put the files at the file-system root.
    : folder_(folder.empty() ? std::filesystem::path(".") : std::move(folder)),
      fs_(&fs),
      health_(std::make_shared<Health>()) {}

std::filesystem::path DataFolder::FilePath(std::string_view fileName) const {
    return std::filesystem::path(folder_.string() + "/" + std::string(fileName));
}

bool DataFolder::Exists(std::string_view fileName) const {
    return fs_->Kind(FilePath(fileName)) != FileKind::NONE;
}

bool DataFolder::IsRegularFile(std::string_view fileName) const {
    return fs_->Kind(FilePath(fileName)) == FileKind::REGULAR;
}

std::string TooLargeReason() {
    return "is larger than " + std::to_string(MAX_SAVE_FILE_BYTES >> 20) + " MB, which no save is";
}

bool DataFolder::IsTooLarge(std::string_view fileName) const {
    std::uintmax_t size = 0;
    return fs_->Size(FilePath(fileName), size) == 0 && size > MAX_SAVE_FILE_BYTES;
}

std::optional<std::string> DataFolder::ReadAllText(std::string_view fileName,
                                                   std::string* reason) const {
    return ReadWholeFile(FilePath(fileName), reason, *fs_);
}

bool DataFolder::WriteAllText(std::string_view fileName, std::string_view text) {
    const std::filesystem::path path = FilePath(fileName);
    const std::string name(fileName);
    Health& health = *health_;
    // The folder may not exist before the first save.
    FileResult result;
    if (int error = fs_->CreateFolders(folder_)) {
        result = {false, ErrorReason(error), WriteStep::CREATE_FOLDER, error};
    } else {
        result = WriteFileAtomically(path, text, *fs_);
    }
    if (result.ok) {
        health.folderUnwritable = false;
        if (health.failing.erase(name)) health.Report(LogLevel::INFO, "saved '" + path.string() + "' again", path, "", false);
        return true;
    }
    const bool wholeFolder =
        result.step == WriteStep::CREATE_FOLDER || result.step == WriteStep::CREATE_TEMP;
    const bool firstForFile = health.failing.insert(name).second;
    if (wholeFolder) {
        if (!health.folderUnwritable) {
            health.folderUnwritable = true;
            health.Report(LogLevel::ERROR,
                   "could not save '" + path.string() + "': the data folder '" + folder_.string() +
                       "' cannot be " +
                       (result.step == WriteStep::CREATE_FOLDER ? "created" : "written") + ": " +
                       result.reason + "; play goes on with the progress in memory, saved again at each change",
                   path, result.reason, true);
        }
    } else if (firstForFile && !health.folderUnwritable) {
        const std::string what = result.step == WriteStep::SYNC_FOLDER
                                     ? "the new content took its name but the folder could not be synced, so it may not survive a power loss: "
                                     : std::string();
        health.Report(LogLevel::ERROR,
               "could not save '" + path.string() + "': " + what + result.reason +
                   "; the value is kept in memory and saved again at the next change",
               path, result.reason, true);
    }
    return false;
}

bool DataFolder::HasUnsavedFiles() const {
    return !health_->failing.empty();
}

bool DataFolder::Delete(std::string_view fileName) {
    const std::filesystem::path path = FilePath(fileName);
    int error = fs_->Remove(path);
    if (error != 0 && error != ENOENT) {
        Log::Error("could not delete '" + path.string() + "': " + ErrorReason(error));
        return false;
    }
    health_->failing.erase(std::string(fileName));
    health_->Forget(path);  // nothing of it is left to save
    return true;
}

bool DataFolder::MoveAside(std::string_view fileName, std::string_view suffix) {
    const std::filesystem::path path = FilePath(fileName);
    std::filesystem::path aside = path;
    aside += std::string(suffix);
    if (int error = fs_->Rename(path, aside)) {
        Log::Error("could not move '" + path.string() + "' aside: " + ErrorReason(error));
        return false;
    }
    return true;
}

void DataFolder::RemoveLeftovers() {
    RemoveLeftoverTempFiles(folder_, *fs_);
}

}  // namespace engine
