// Reading and checking the ladle's and camera's assets.
#include "ladle/LadleContent.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/JsonText.h"
#include "game/content/JsonFields.h"

namespace pellimo {
namespace {

class Reader {
  public:
    Reader(std::filesystem::path dir, ContentErrors& errors)
        : dir_(std::move(dir)), errors_(errors) {}

    std::string Shown(const std::string& rel) const { return (dir_ / rel).generic_string(); }

    std::unique_ptr<nlohmann::json> Parse(const std::string& rel) {
        const std::filesystem::path path = dir_ / rel;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            errors_.push_back({Shown(rel), "", "", "file not found"});
            return nullptr;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (engine::IsJsonNestedDeeperThan(text.str())) {
            errors_.push_back({Shown(rel), "", "", "not valid JSON: " + engine::TooDeepReason()});
            return nullptr;
        }
        try {
            return std::make_unique<nlohmann::json>(nlohmann::json::parse(text.str()));
        } catch (const nlohmann::json::exception& e) {
            errors_.push_back({Shown(rel), "", "", std::string("not valid JSON: ") + e.what()});
            return nullptr;
        }
    }

    std::shared_ptr<const LadlePositionConfig> Position(const std::string& rel) {
        if (auto it = positions_.find(rel); it != positions_.end()) return it->second;
        auto config = std::make_shared<LadlePositionConfig>();
        config->file = rel;
        positions_[rel] = config;
        auto json = Parse(rel);
        if (!json) return config;
        JsonFields f(*json, Shown(rel), "", errors_);
        f.Vector3("position", config->position);
        f.Vector3("rotation", config->rotation);
        f.Finish();
        return config;
    }

    std::shared_ptr<const LadleConfig> Ladle(const std::string& rel) {
        auto config = std::make_shared<LadleConfig>();
        config->file = rel;
        auto json = Parse(rel);
        if (!json) return config;
        JsonFields f(*json, Shown(rel), "", errors_);
        f.Float("speed", config->speed);
        f.Float("maxSpeed", config->maxSpeed);
        f.Float("positionSmooth", config->positionSmooth);
        f.Float("friction", config->friction);
        f.Float("rotationSpeed", config->rotationSpeed);
        f.Float("rotationSmooth", config->rotationSmooth);
        f.Float("honestAngle", config->honestAngle);
        f.Float("rotationDeadZone", config->rotationDeadZone);
        f.Float("thresholdMagnitude", config->thresholdMagnitude);
        f.Int("maxHumansInLadle", config->maxHumansInLadle);
        f.Bool("allowHumansToEscapeLadle", config->allowHumansToEscapeLadle);
        f.Vector3("defaultScale", config->defaultScale);
        std::string position;
        f.Text("DefaultLadlePositionConfig", position, JsonFields::Need::OPTIONAL, true);
        const engine::Vector3 s = config->defaultScale;
        if (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f) {
            f.Fail("defaultScale", f.Value("defaultScale"),
                   "every axis must be above 0 (the ladle's size at every level change)");
        }
        if (position.empty()) {
            f.Fail("DefaultLadlePositionConfig", f.Value("DefaultLadlePositionConfig"),
                   "the ladle needs a start pose: name a ladle/positions/*.json asset");
        } else if (Safe(position, f, "DefaultLadlePositionConfig")) {
            config->DefaultLadlePositionConfig = Position(position);
        }
        f.Finish();
        return config;
    }

    void Camera(const std::string& rel, std::vector<CameraConfig>& out) {
        CameraConfig config;
        config.file = rel;
        auto json = Parse(rel);
        if (!json) return;
        JsonFields f(*json, Shown(rel), "", errors_);
        f.Int("width", config.width, JsonFields::Need::REQUIRED);
        f.Int("height", config.height, JsonFields::Need::REQUIRED);
        f.Int("fov", config.fov);
        f.Vector3("position", config.position);
        f.Vector3("rotation", config.rotation);
        if (config.width <= 0) f.Fail("width", f.Value("width"), "must be above 0");
        if (config.height <= 0) f.Fail("height", f.Value("height"), "must be above 0");
        if (config.fov <= 0 || config.fov >= 180)
            f.Fail("fov", f.Value("fov"), "a field of view is between 0 and 180 degrees");
        f.Finish();
        if (config.width > 0 && config.height > 0) out.push_back(std::move(config));
    }

    // A reference stays inside the content folder.
    bool Safe(const std::string& rel, JsonFields& f, const std::string& field) {
        const std::filesystem::path p(rel);
        const bool escapes =
            p.is_absolute() ||
            std::any_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
        if (escapes)
            f.Fail(field, f.Value(field.c_str()), "must be a path inside the content folder");
        return !escapes;
    }

    template <class Fn>
    void Folder(const std::string& folder, Fn read) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir_ / folder, ec)) return;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / folder, ec)) {
            if (entry.path().extension() == ".json" && entry.is_regular_file(ec))
                names.push_back(folder + "/" + entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        for (const std::string& rel : names) read(rel);
    }

    std::map<std::string, std::shared_ptr<const LadlePositionConfig>> positions_;

  private:
    std::filesystem::path dir_;
    ContentErrors& errors_;
};

}  // namespace

LadleContent ReadLadleContent(const std::filesystem::path& dir, const LevelManagerConfig* levels,
                              ContentErrors& errors) {
    Reader reader(dir, errors);
    LadleContent content;
    content.ladleConfig = reader.Ladle("ladle/LadleConfig.json");
    content.bonusLevelConfig = reader.Ladle("ladle/BonusLadleConfig.json");
    reader.Folder("ladle/positions", [&](const std::string& rel) { reader.Position(rel); });
    if (levels) {
        // The level reader checked that these files exist; here they must be ladle poses too.
        for (const auto& level : levels->levels) {
            if (level && !level->extraLadlePositionConfig.empty())
                reader.Position(level->extraLadlePositionConfig);
        }
    }
    reader.Folder("camera",
                  [&](const std::string& rel) { reader.Camera(rel, content.cameraConfigs); });
    if (content.cameraConfigs.size() < 2) {
        errors.push_back({reader.Shown("camera"), "", std::to_string(content.cameraConfigs.size()),
                          "the camera placement needs at least two CameraConfig assets"});
    }
    content.positions = reader.positions_;
    return content;
}

}  // namespace pellimo
