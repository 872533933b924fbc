// A data folder for one test, with "launches" of the repository on it and file snapshots.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/TempFolder.h"
#include "storage/PlayerProgressRepository.h"

namespace testing_support {

class ProgressFolder {
  public:
    const std::filesystem::path& Path() const { return dir_.Path(); }
    std::filesystem::path File(const std::string& name) const { return dir_ / name; }

    // A new repository on the folder, as the next start of the game makes it.
    std::unique_ptr<pellimo::PlayerProgressRepository> Launch() const {
        return std::make_unique<pellimo::PlayerProgressRepository>(dir_.Path());
    }

    // Every file in the folder by name, with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : ListFolder(dir_.Path())) files[name] = ReadFile(dir_ / name);
        return files;
    }

  private:
    TempFolder dir_;
};

}  // namespace testing_support
