// Reading and checking the ladle's and camera's assets.
#include "ladle/LadleContent.h"

#include <algorithm>
#include <set>

#include "game/Level.h"
#include "game/content/AssetFile.h"
#include "game/content/JsonFields.h"

namespace pellimo {
namespace {

// Turns the JSON assets under one content folder into ladle, pose and camera configs, then checks
// the waves' destroyer zones against them. ReadLadleContent drives a Reader: first the two ladle
// configs, then the pose and camera folders, and last the zone check, which needs the finished
// pose map. Poses pass through one cache in the Reader, so a ladle config and the pose map share
// the same object. Faults go into one error list owned by the caller and reading carries on, so
// one run can report faults from several files.
class Reader {
  public:
    Reader(std::filesystem::path dir, ContentErrors& errors)
        : dir_(std::move(dir)), errors_(errors) {}

    std::string Shown(const std::string& rel) const { return (dir_ / rel).generic_string(); }

    std::unique_ptr<nlohmann::json> Parse(const std::string& rel) { return ParseRequiredAsset(dir_, rel, errors_); }

    // Each path is parsed once and later calls get the cached object. The key is the text of the
    // path, so two spellings of one file would make two entries.
    std::shared_ptr<const LadlePositionConfig> Position(const std::string& rel) {
        if (auto it = positions_.find(rel); it != positions_.end()) return it->second;
        auto config = std::make_shared<LadlePositionConfig>();
        config->file = rel;
        // The entry goes in before parsing, so a file that cannot be parsed is also remembered and
        // a second reference does not report it again. The fields filled in below show up in the
        // map, because both pointers share one object.
        positions_[rel] = config;
        auto json = Parse(rel);
        if (!json) return config;
        JsonFields f(*json, Shown(rel), "", errors_);
        f.Vector3("position", config->position);
        f.Vector3("rotation", config->rotation);
        f.Finish();
        return config;
    }

    // Returns a config even when the file cannot be parsed; it then holds the defaults and a null
    // DefaultLadlePositionConfig. That is why the zone check can dereference the config but has to
    // test the pose.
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
        // Optional here because an absent name leaves the string empty, and the check further down
        // reports that with a more helpful message.
        f.Text("DefaultLadlePositionConfig", position, JsonFields::Need::OPTIONAL, true);
        Ranges(f, *config);
        // Checked after reading, so a default left in place by an absent field has to pass as
        // well. One axis at 0 is enough to fail: (1, 0, 1) is refused.
        const engine::Vector3 s = config->defaultScale;
        if (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f) {
            f.Fail("defaultScale", f.Value("defaultScale"),
                   "every axis must be above 0 (the ladle's size at every level change)");
        }
        if (position.empty()) {
            f.Fail("DefaultLadlePositionConfig", f.Value("DefaultLadlePositionConfig"),
                   "the ladle needs a start pose: name a ladle/positions/*.json asset");
        } else if (Safe(position, f, "DefaultLadlePositionConfig")) {
            // Reached only for a name that passed Safe; after a refused name the pose stays null.
            config->DefaultLadlePositionConfig = Position(position);
        }
        f.Finish();
        return config;
    }

    // The steering's numbers within what it can play: a negative friction sends the ladle
    // millions of units away, a huge speed makes its position not a number, a negative maxSpeed
    // reverses the steering and a bowl for no humans makes every level unwinnable.
    static void Ranges(JsonFields& f, const LadleConfig& c) {
        // Written as "inside, or else fail" so that a NaN, which fails both comparisons, is
        // reported too. Both ends are accepted: a friction of 1 passes and 1.01 does not. A fault
        // is only recorded; the value stays in the config.
        auto within = [&f](const char* name, float v, float low, float high, const char* why) {
            if (v >= low && v <= high) return;
            f.Fail(f.PathOf(name), f.Value(name), why);
        };
        // The 1e-6 stands in for "above 0", since the lower end itself is accepted: 0 fails and
        // 0.001 passes.
        within("speed", c.speed, 1e-6f, 1000.0f, "must be above 0 and at most 1000");
        within("maxSpeed", c.maxSpeed, 1e-6f, 1000.0f, "must be above 0 and at most 1000");
        within("positionSmooth", c.positionSmooth, 0.0f, 1.0f, "must be from 0 to 1");
        within("friction", c.friction, 0.0f, 1.0f, "must be from 0 to 1");
        within("rotationSpeed", c.rotationSpeed, 0.0f, 1.0f, "must be from 0 to 1");
        within("rotationSmooth", c.rotationSmooth, 0.0f, 1000.0f, "must be from 0 to 1000");
        within("honestAngle", c.honestAngle, 0.0f, 180.0f, "must be from 0 to 180 degrees");
        within("rotationDeadZone", c.rotationDeadZone, 0.0f, 180.0f,
               "must be from 0 to 180 degrees");
        within("thresholdMagnitude", c.thresholdMagnitude, 0.0f, 1e6f,
               "must be from 0 to 1000000");
        if (c.maxHumansInLadle < 1) {
            f.Fail(f.PathOf("maxHumansInLadle"), f.Value("maxHumansInLadle"),
                   "must be at least 1 (a bowl for no humans makes every level unwinnable)");
        }
    }

    // Appends to the list rather than returning a config, so a file that cannot be parsed adds no
    // camera.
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
        // A camera without a positive width and height is dropped, while one with only a bad fov
        // is reported and kept. With two files, one of them of width 0, the list ends at one
        // camera and the minimum of two is reported as well.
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

    // Calls read with the content path of each .json file directly in the folder; subfolders are
    // not entered. A missing folder makes no calls and adds no error here. The extension test is
    // case-sensitive, so "A.JSON" is passed over.
    template <class Fn>
    void Folder(const std::string& folder, Fn read) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir_ / folder, ec)) return;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / folder, ec)) {
            if (entry.path().extension() == ".json" && entry.is_regular_file(ec))
                names.push_back(folder + "/" + entry.path().filename().string());
        }
        // Directory order is unspecified. Sorting gives the cameras, and the errors, the same
        // order on every machine.
        std::sort(names.begin(), names.end());
        for (const std::string& rel : names) read(rel);
    }

    // Complete only after the last Position call, so ReadLadleContent copies it at the end.
    std::map<std::string, std::shared_ptr<const LadlePositionConfig>> positions_;

  private:
    std::filesystem::path dir_;
    // A reference to the caller's list, which must outlive the Reader.
    ContentErrors& errors_;
};

// How far [units] every destroyer zone reaches past the field's borders and the ladle's start,
// and the heights [units above the ground] it covers there: a rider whose body leaves a zone
// counts as caught, so no edge may lie where the ladle carries its riders.
constexpr float kZoneMargin = 3.0f;
constexpr float kZoneLow = 0.0f;
constexpr float kZoneHigh = 3.0f;

// A rectangle on the ground plane. With equal minimum and maximum it is a single point, which is
// how the ladle's start is tested.
struct Area {
    float minX, maxX, minZ, maxZ;
};

// True when the zone covers the area plus the margin on all four sides and the whole height band.
// For a field from x = -5 to 5 the zone must span -8 to 8, so centred on 0 it needs a size of at
// least 16 along x. A zone with a negative size cannot pass, since its low edge then lies above
// its high edge.
bool Contains(const WaveDestroyerZone& zone, const Area& a) {
    const engine::Vector3 low = zone.center - zone.size * 0.5f;
    const engine::Vector3 high = zone.center + zone.size * 0.5f;
    return low.x <= a.minX - kZoneMargin && high.x >= a.maxX + kZoneMargin &&
           low.z <= a.minZ - kZoneMargin && high.z >= a.maxZ + kZoneMargin && low.y <= kZoneLow &&
           high.y >= kZoneHigh;
}

// Each wave's zones against its field and the start of the ladle of each level playing it.
void CheckDestroyerZones(const LevelManagerConfig& levels, const LadleContent& content,
                         const std::filesystem::path& dir, ContentErrors& errors) {
    // Keys of wave file and zone already reported. A wave played by several levels gets one error
    // per zone, naming the first level whose start failed.
    std::set<std::string> reported;
    for (const auto* list : {&levels.levels, &levels.bakedRandomLevels}) {
        for (const auto& level : *list) {
            if (!level) continue;
            std::shared_ptr<const LadlePositionConfig> start =
                (level->isBonus ? content.bonusLevelConfig : content.ladleConfig)
                    ->DefaultLadlePositionConfig;
            // A level's own pose replaces the default of its ladle config. If that pose is not in
            // the map, the default stays in use.
            if (auto it = content.positions.find(level->extraLadlePositionConfig);
                !level->extraLadlePositionConfig.empty() && it != content.positions.end())
                start = it->second;
            for (const auto& wave : level->waves) {
                const WaveBorders b = wave->borders.value_or(WaveBorders{});
                // The borders are two-dimensional: their y is the world's z. A wave without
                // borders of its own is checked against the default WaveBorders.
                const Area field{b.leftBottom.x, b.rightTop.x, b.leftBottom.y, b.rightTop.y};
                for (size_t i = 0; i < wave->destroyerZones.size(); ++i) {
                    const WaveDestroyerZone& z = wave->destroyerZones[i];
                    std::string what;
                    // The field comes first and the start is tested only once the field is
                    // enclosed, so a zone failing both is reported for the field.
                    if (!Contains(z, field)) {
                        what = "the field's borders";
                    } else if (start) {
                        const engine::Vector3 p = start->position;
                        // The start's height plays no part; only x and z enter the area. A start
                        // at z = -6 needs a zone reaching down to z = -9.
                        if (!Contains(z, Area{p.x, p.x, p.z, p.z}))
                            what = "the ladle's start " +
                                   nlohmann::json({p.x, p.y, p.z}).dump() + " (" + start->file +
                                   ", level " + level->file + ")";
                    }
                    const std::string field = "destroyerZones[" + std::to_string(i) + "]";
                    // The key is inserted only when there is something to report. A zone that
                    // passes in one level can therefore still be reported for another level with a
                    // different start.
                    if (what.empty() || !reported.insert(wave->file + "|" + field).second) continue;
                    const nlohmann::json value = {{"center", {z.center.x, z.center.y, z.center.z}},
                                                  {"size", {z.size.x, z.size.y, z.size.z}}};
                    // The casts to int make the message say "3" instead of "3.000000"; a margin
                    // with a fraction would be shown cut off.
                    errors.push_back(
                        {(dir / wave->file).generic_string(), field, value.dump(),
                         "must enclose " + what + " with " + std::to_string(static_cast<int>(kZoneMargin)) +
                             " units to spare on every side, from the ground to " +
                             std::to_string(static_cast<int>(kZoneHigh)) +
                             " above it: a rider leaving it counts as caught"});
                }
            }
        }
    }
}

}  // namespace

// The steps depend on each other: every pose has to be read before the map is copied, and the map
// has to be in the content before the zones are checked. Without levels, the extra poses and the
// zone check are both skipped.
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
            // Usually answered from the cache, since the folder pass has already read the poses
            // under ladle/positions; a path elsewhere is read here.
            if (level && !level->extraLadlePositionConfig.empty())
                reader.Position(level->extraLadlePositionConfig);
        }
    }
    reader.Folder("camera",
                  [&](const std::string& rel) { reader.Camera(rel, content.cameraConfigs); });
    // Counts the cameras that were kept, not the files found.
    if (content.cameraConfigs.size() < 2) {
        errors.push_back({reader.Shown("camera"), "", std::to_string(content.cameraConfigs.size()),
                          "the camera placement needs at least two CameraConfig assets"});
    }
    content.positions = reader.positions_;
    if (levels) CheckDestroyerZones(*levels, content, dir, errors);
    return content;
}

}  // namespace pellimo
