// ContentReader: reads the asset files of one content folder into typed assets, once per file,
// following file references; the internal half of ReadContent (GameContent.h).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "game/CoinBonusConfig.h"
#include "game/GiftConfig.h"
#include "game/Level.h"
#include "game/LevelManagerConfig.h"
#include "game/WaveTemplate.h"
#include "engine/platform/FileSystem.h"
#include "game/content/ContentError.h"
#include "game/content/JsonFields.h"

namespace pellimo {

class ContentReader {
  public:
    ContentReader(std::filesystem::path dir, ContentErrors& errors,
                  engine::FileSystem& fs = engine::RealFileSystem())
        : dir_(std::move(dir)), errors_(errors), fs_(fs) {}

    // Each returns null when the file cannot be read at all; field faults leave defaults.
    std::shared_ptr<LevelManagerConfig> ReadLevelManager(const std::string& rel);
    std::shared_ptr<const GiftConfig> ReadGiftConfig(const std::string& rel);
    std::shared_ptr<const CoinBonusConfig> ReadCoinBonus(const std::string& rel);
    std::shared_ptr<const Level> ReadLevel(const std::string& rel);
    std::shared_ptr<const WaveTemplate> ReadWave(const std::string& rel);

    // Reads every *.json directly in `folder` (relative) with `read`, in name order.
    template <class Fn>
    void ReadFolder(const std::string& folder, Fn read);

    // The name a file is shown by in messages: the folder as given, then the relative path.
    std::string Shown(const std::string& rel) const;
    int FilesRead() const { return filesRead_; }
    const std::map<std::string, std::shared_ptr<const Level>>& Levels() const { return levels_; }
    const std::map<std::string, std::shared_ptr<const WaveTemplate>>& Waves() const {
        return waves_;
    }
    const std::map<std::string, std::shared_ptr<const CoinBonusConfig>>& CoinBonuses() const {
        return coinBonuses_;
    }

  private:
    // The parsed top of a file, or null after recording why it could not be read.
    std::unique_ptr<nlohmann::json> Parse(const std::string& rel);
    // Checks a reference value: a text naming an existing file inside the folder, without "..",
    // ending in ".json" when `jsonAsset`. Returns the relative path, or empty after an error.
    std::string Reference(JsonFields& where, const std::string& field, const nlohmann::json& value,
                          bool jsonAsset);
    // An array of [x, y, z] points under `name` (absent: none).
    void ReadPoints(JsonFields& where, const char* name, std::vector<engine::Vector3>& out);
    // An array of exits or targets: position, optional config reference.
    void ReadExits(JsonFields& f, const char* name, std::vector<WaveExit>& out);
    void ReadLevelList(JsonFields& f, const char* name, JsonFields::Need need,
                       std::vector<std::shared_ptr<const Level>>& out);

    std::filesystem::path dir_;
    ContentErrors& errors_;
    engine::FileSystem& fs_;
    int filesRead_ = 0;
    std::map<std::string, std::shared_ptr<const Level>> levels_;
    std::map<std::string, std::shared_ptr<const WaveTemplate>> waves_;
    std::map<std::string, std::shared_ptr<const CoinBonusConfig>> coinBonuses_;
    std::map<std::string, bool> unreadable_;  // files already reported as unreadable
};

template <class Fn>
void ContentReader::ReadFolder(const std::string& folder, Fn read) {
    const std::filesystem::path path = dir_ / folder;
    if (fs_.Kind(path) != engine::FileKind::FOLDER) return;
    std::vector<std::string> names;
    for (const std::string& name : fs_.List(path)) {
        if (std::filesystem::path(name).extension() == ".json" &&
            fs_.Kind(path / name) == engine::FileKind::REGULAR) {
            names.push_back(folder + "/" + name);
        }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& rel : names) read(rel);
}

}  // namespace pellimo
