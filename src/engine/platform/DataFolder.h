// The player's data folder: where it is, and whole-file text access to the files in it.
//
// Location: `--data-dir` if given, else $PELLIMO_DATA_DIR, else $XDG_DATA_HOME/pellimo, else
// $HOME/.local/share/pellimo. Writes are atomic (AtomicFile.h) and create the folder when needed.
// A failed write or delete logs one error naming the file and the system's reason.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The data folder for a run; `dataDirFlag` is the --data-dir value (empty when not given). An
// empty environment variable counts as unset. Throws InvalidOperationError when none of the
// variables gives a folder.
std::filesystem::path ResolveDataFolder(std::string_view dataDirFlag);

class DataFolder {
  public:
    explicit DataFolder(std::filesystem::path folder);

    const std::filesystem::path& Path() const { return folder_; }
    // folder + "/" + fileName.
    std::filesystem::path FilePath(std::string_view fileName) const;

    bool Exists(std::string_view fileName) const;
    // The file's whole text; none when it is missing or unreadable (then `reason` says why).
    std::optional<std::string> ReadAllText(std::string_view fileName,
                                           std::string* reason = nullptr) const;
    // Replaces the file's text atomically; false after logging one error.
    bool WriteAllText(std::string_view fileName, std::string_view text);
    // Removes the file; true when it is gone (also when it was missing); false after logging an
    // error.
    bool Delete(std::string_view fileName);
    // Renames the file to fileName + suffix (replacing an older one) so that it is kept for a
    // look but never read again; false after logging an error.
    bool MoveAside(std::string_view fileName, std::string_view suffix = ".corrupt");
    // Removes the temporary files of writers that were killed half-way; never fails.
    void RemoveLeftovers();

  private:
    std::filesystem::path folder_;
};

}  // namespace engine
