// The player's data folder: where it is, and whole-file text access to the files in it.
//
// Location: `--data-dir` if given, else $PELLIMO_DATA_DIR, else $XDG_DATA_HOME/pellimo, else
// $HOME/.local/share/pellimo. Writes are atomic (AtomicFile.h) and create the folder when needed.
//
// A failed write logs one error naming the file and the system's reason, once until that file
// is saved again, which logs one line saying so; a folder that cannot be created or written logs
// one error for the folder however many files fail in it. Play goes on with the values in memory;
// the caller writes them again at the next change. Copies of a DataFolder share this record, so
// the settings store and the saved lists of one folder report together.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/FileSystem.h"

namespace engine {

// The data folder for a run; `dataDirFlag` is the --data-dir value (empty when not given). An
// empty environment variable counts as unset. Throws InvalidOperationError when none of the
// variables gives a folder.
std::filesystem::path ResolveDataFolder(std::string_view dataDirFlag);

// Each logged save failure and recovery, for the window's notice.
struct SaveNotice {
    std::string_view line;    // the line as logged
    std::string_view file;    // the file's path
    std::string_view reason;  // the system's reason ("No space left on device"); empty when it saved again
    bool failed = false;      // false: the file saved again
};
// Called with each notice; one hook for the process, none by default. A hook being set hears at
// once every failure not yet saved again (reported before it was there), then each new notice.
using SaveNoticeHook = std::function<void(const SaveNotice& notice)>;
void SetSaveNoticeHook(SaveNoticeHook hook);

// No save comes near this size; a file beyond it is damage, and is not read into memory.
inline constexpr std::uintmax_t MAX_SAVE_FILE_BYTES = 16u << 20;
// "is larger than 16 MB, which no save is".
std::string TooLargeReason();

class DataFolder {
  public:
    explicit DataFolder(std::filesystem::path folder, FileSystem& fs = RealFileSystem());

    const std::filesystem::path& Path() const { return folder_; }
    FileSystem& Files() const { return *fs_; }
    // folder + "/" + fileName.
    std::filesystem::path FilePath(std::string_view fileName) const;

    bool Exists(std::string_view fileName) const;
    bool IsRegularFile(std::string_view fileName) const;
    // Whether the file is a regular file above MAX_SAVE_FILE_BYTES.
    bool IsTooLarge(std::string_view fileName) const;
    // The file's whole text; none when it is missing or unreadable (then `reason` says why).
    std::optional<std::string> ReadAllText(std::string_view fileName,
                                           std::string* reason = nullptr) const;
    // Replaces the file's text atomically; false when it did not reach the disk (logged as
    // above).
    bool WriteAllText(std::string_view fileName, std::string_view text);
    // Removes the file; true when it is gone (also when it was missing); false after logging an
    // error.
    bool Delete(std::string_view fileName);
    // Renames the file to fileName + suffix (replacing an older one) so that it is kept for a
    // look but never read again; false after logging an error.
    bool MoveAside(std::string_view fileName, std::string_view suffix = ".corrupt");
    // Removes the temporary files of writers that were killed half-way; never fails.
    void RemoveLeftovers();

    // Whether some file of the folder failed to save and has not been saved since.
    bool HasUnsavedFiles() const;

  private:
    struct Health;
    std::filesystem::path folder_;
    FileSystem* fs_;
    std::shared_ptr<Health> health_;
};

}  // namespace engine
