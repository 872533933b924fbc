// The player's data folder: location rules and logged whole-file access.
#include "engine/platform/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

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

DataFolder::DataFolder(std::filesystem::path folder)
    // An empty folder would put the files at the file-system root.
    : folder_(folder.empty() ? std::filesystem::path(".") : std::move(folder)) {}

std::filesystem::path DataFolder::FilePath(std::string_view fileName) const {
    return std::filesystem::path(folder_.string() + "/" + std::string(fileName));
}

bool DataFolder::Exists(std::string_view fileName) const {
    std::error_code ec;
    return std::filesystem::exists(FilePath(fileName), ec);
}

std::optional<std::string> DataFolder::ReadAllText(std::string_view fileName,
                                                   std::string* reason) const {
    return ReadWholeFile(FilePath(fileName), reason);
}

bool DataFolder::WriteAllText(std::string_view fileName, std::string_view text) {
    const std::filesystem::path path = FilePath(fileName);
    std::error_code ec;
    // The folder may not exist before the first save; a failure here shows in the write below.
    std::filesystem::create_directories(folder_, ec);
    FileResult result = WriteFileAtomically(path, text);
    if (!result.ok) {
        Log::Error("could not save '" + path.string() + "': " + result.reason);
    }
    return result.ok;
}

bool DataFolder::Delete(std::string_view fileName) {
    const std::filesystem::path path = FilePath(fileName);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) {
        Log::Error("could not delete '" + path.string() + "': " + ec.message());
        return false;
    }
    return true;
}

bool DataFolder::MoveAside(std::string_view fileName, std::string_view suffix) {
    const std::filesystem::path path = FilePath(fileName);
    std::filesystem::path aside = path;
    aside += std::string(suffix);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log::Error("could not move '" + path.string() + "' aside: " + ec.message());
        return false;
    }
    return true;
}

void DataFolder::RemoveLeftovers() {
    RemoveLeftoverTempFiles(folder_);
}

}  // namespace engine
