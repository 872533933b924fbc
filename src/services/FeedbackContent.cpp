// Reading and checking the sound and vibration assets.
#include "services/FeedbackContent.h"


#include "engine/audio/AudioClip.h"
#include "game/content/AssetFile.h"
#include "game/content/JsonFields.h"

namespace pellimo {
namespace {

// Reads the assets below one content folder. Problems are added to the shared error list and
// reading goes on, so one pass can report several of them. errors is held by reference and must
// outlive the reader.
class Reader {
  public:
    Reader(std::filesystem::path dir, ContentErrors& errors) : dir_(std::move(dir)), errors_(errors) {}

    // The path as it is shown in messages, with forward slashes on every platform.
    std::string Shown(const std::string& rel) const { return (dir_ / rel).generic_string(); }

    std::unique_ptr<nlohmann::json> Parse(const std::string& rel) { return ParseRequiredAsset(dir_, rel, errors_); }

    // Never returns null: if the file cannot be parsed, the caller gets a default SoundConfig.
    std::shared_ptr<const SoundConfig> Sound(const std::string& rel) {
        auto config = std::make_shared<SoundConfig>();
        auto json = Parse(rel);
        if (!json) return config;
        JsonFields f(*json, Shown(rel), "", errors_);
        // The table pairs each JSON name with a pointer to a member of SoundConfig, so a new sound
        // needs a row there and no new code in this loop.
        for (const SoundConfigField& field : kSoundConfigFields) {
            const nlohmann::json* node = f.Value(field.name);
            if (!node) continue;
            // Passes on the file and the field's path, so that errors inside the entry name their
            // full position.
            JsonFields entry(*node, f.File(), f.PathOf(field.name), errors_);
            ClipConfig(entry, (*config).*field.member);
            entry.Finish();
        }
        f.Finish();
        return config;
    }

    void ClipConfig(JsonFields& f, SoundClipConfig& out) {
        f.Float("volume", out.volume);
        // The range is checked only when the node is a number, so a missing or non-numeric volume
        // gets no range message. Written as a negated range, the test also catches NaN. A volume
        // of 1.5 is reported and replaced by 1.
        if (const nlohmann::json* volume = f.Value("volume"); volume && volume->is_number() &&
                                                               !(out.volume >= 0.0f && out.volume <= 1.0f)) {
            f.Fail(f.PathOf("volume"), volume, "a volume is from 0 to 1");
            out.volume = 1.0f;
        }
        std::string clip;
        f.Text("clip", clip, JsonFields::Need::OPTIONAL, true);
        // An entry without a clip is allowed and leaves out.clip untouched.
        if (clip.empty()) return;
        const nlohmann::json* value = f.Value("clip");
        // Normalising first folds inner steps: "a/../b.wav" becomes "b.wav" and passes, while
        // "a/../../b.wav" becomes "../b.wav" and is refused. The empty test must precede the look
        // at the first element.
        const std::filesystem::path rel = std::filesystem::path(clip).lexically_normal();
        if (rel.is_absolute() || rel.empty() || *rel.begin() == "..") {
            f.Fail(f.PathOf("clip"), value, "expected the path of a WAV file inside the content folder");
            return;
        }
        // With an error code the check returns false on a file system error instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(dir_ / rel, ec)) {
            f.Fail(f.PathOf("clip"), value, "no such sound file");
            return;
        }
        std::string error;
        out.clip = engine::AudioClip::Load((dir_ / rel).string(), error);
        if (!out.clip) f.Fail(f.PathOf("clip"), value, "not a WAV file the game can play: " + error);
    }

    // Leaves out unchanged when the field is absent or refused, so the config's default stays. A
    // value such as 2.5 is refused as not whole.
    void Milliseconds(JsonFields& f, const char* name, int64_t& out) {
        const nlohmann::json* value = f.Value(name);
        if (!value) return;
        if (!value->is_number_integer()) {
            // The parser keeps non-negative integers as unsigned, so those are compared as
            // uint64_t before the conversion to int64_t could wrap; signed values only need the
            // test against zero.
            f.Fail(f.PathOf(name), value, "expected a whole number of milliseconds");
        } else if (value->is_number_unsigned() ? value->get<uint64_t>() > INT64_MAX : value->get<int64_t>() < 0) {
            f.Fail(f.PathOf(name), value, "milliseconds are from 0 to 9223372036854775807");
        } else {
            out = value->get<int64_t>();
        }
    }

    // Like Sound, returns a usable object even when parsing fails, with only the name filled in.
    std::shared_ptr<const VibrationConfig> Vibration(const std::string& name, const std::string& rel) {
        auto config = std::make_shared<VibrationConfig>();
        config->name = name;
        auto json = Parse(rel);
        if (!json) return config;
        JsonFields f(*json, Shown(rel), "", errors_);
        Milliseconds(f, "milliseconds", config->milliseconds);
        Milliseconds(f, "millisecondsSleepAndroid", config->millisecondsSleepAndroid);
        Milliseconds(f, "millisecondsSleepIOS", config->millisecondsSleepIOS);
        f.Bool("forceAwakeController", config->forceAwakeController);
        std::string kind;
        f.Text("iOSFeedbackType", kind);
        if (!kind.empty()) {
            bool known = false;
            for (size_t i = 0; i < kHapticFeedbackTypeNames.size(); ++i) {
                if (kind == kHapticFeedbackTypeNames[i]) {
                    // The index in the name table is cast to the enumeration, so the table must
                    // keep the order of HapticFeedbackType.
                    config->iOSFeedbackType = static_cast<HapticFeedbackType>(i);
                    known = true;
                }
            }
            if (!known)
                f.Fail(f.PathOf("iOSFeedbackType"), f.Value("iOSFeedbackType"),
                       "expected one of Selection, Success, Warning, Failure, LightImpact, MediumImpact, "
                       "HeavyImpact, RigidImpact, SoftImpact, None");
        }
        f.Finish();
        return config;
    }

  private:
    std::filesystem::path dir_;
    ContentErrors& errors_;
};

}  // namespace

// Always returns content, even after errors, so the caller has to look at errors to learn whether
// the assets were good.
FeedbackContent ReadFeedbackContent(const std::filesystem::path& dir, ContentErrors& errors) {
    Reader reader(dir, errors);
    FeedbackContent content;
    content.sound = reader.Sound("sounds/SoundConfig.json");
    // Each name is both the file name and the map key.
    for (const char* name : kVibrationNames)
        content.vibrations[name] = reader.Vibration(name, std::string("vibration/") + name + ".json");
    return content;
}

}  // namespace pellimo
