// Reading the screens' assets.
#include "ui/ScreenConfigs.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/PngFile.h"
#include "game/content/JsonFields.h"

namespace pellimo {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The parsed file, or null when it is absent (defaults) or broken (recorded).
std::unique_ptr<json> Open(const fs::path& dir, const std::string& rel, ContentErrors& errors) {
    const fs::path path = dir / rel;
    std::error_code ec;
    // With the error_code form a path that cannot be examined counts as absent instead of
    // throwing.
    if (!fs::exists(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // is recorded below as an error.
    auto top = std::make_unique<json>(json::parse(in, nullptr, false));
    if (!in || top->is_discarded()) {
        errors.push_back({rel, "", "", "is not valid JSON"});
        return nullptr;
    }
    return top;
}

// Zero passes; a negative value is recorded but stays in `out`.
void Delay(JsonFields& f, const char* name, float& out) {
    f.Float(name, out);
    if (out < 0.0f) f.Fail(f.PathOf(name), f.Value(name), "a delay is not negative");
}

// `out` arrives holding a default that is already a full path. A valid name from the file replaces
// it, joined to the ui folder: with uiDir "content/ui", "art/A.png" becomes
// "content/ui/art/A.png".
void Picture(JsonFields& f, const fs::path& uiDir, const char* name, std::string& out) {
    if (!f.Has(name)) {
        f.Value(name);  // read: the default stays
        return;
    }
    f.Text(name, out);
    const std::string field = f.PathOf(name);
    // The ".." test is a plain substring search, so a name like "a..b.png" is refused as well.
    if (out.empty() || out.find("..") != std::string::npos ||
        !engine::IsReadablePicture((uiDir / out).string()))
        f.Fail(field, f.Value(name), "names no readable PNG picture in the ui folder");
    else
        out = (uiDir / out).string();
}

// The keys gather in a local curve that moves into `out` only after the last check, so a faulty
// list leaves the default curve whole. The first fault ends the reading, giving one error per
// curve at most.
void Curve(JsonFields& f, const char* name, UiCurve& out) {
    const json* v = f.Value(name);
    if (!v) return;
    const std::string field = f.PathOf(name);
    if (!v->is_array()) {
        f.Fail(field, v, "expected [[time, value], ...]");
        return;
    }
    UiCurve curve;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& k = (*v)[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
            f.Fail(field + "[" + std::to_string(i) + "]", &k, "expected [time, value]");
            return;
        }
        const UiCurveKey key{k[0].get<float>(), k[1].get<float>()};
        // Equal times are accepted, so [0.1, 0] followed by [0.1, 1] is a valid pair; only a step
        // back in time fails.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) {
            f.Fail(field + "[" + std::to_string(i) + "]", &k, "keys go in time order");
            return;
        }
        curve.keys.push_back(key);
    }
    if (curve.keys.empty()) {
        f.Fail(field, v, "a flash curve needs keys (its last key's time is the flash's length)");
        return;
    }
    if (curve.Length() <= 0.0f) {
        f.Fail(field, v, "the last key is at time 0: the flash would never show");
        return;
    }
    out = std::move(curve);
}

}  // namespace

// Faults are added to `errors` and reading goes on with the next file, so a result always comes
// back and the caller has to look at `errors` to learn whether anything was wrong.
UiScreensContent ReadUiScreensContent(const fs::path& contentDir, ContentErrors& errors) {
    UiScreensContent c;
    const fs::path uiDir = contentDir / "ui";
    // The default pictures get their folder before the file is read, because a missing file skips
    // the block below and Picture leaves an absent field's default as it finds it.
    c.gameScreen.firstWave = (uiDir / c.gameScreen.firstWave).string();
    c.gameScreen.secondWave = (uiDir / c.gameScreen.secondWave).string();
    if (auto top = Open(contentDir, "ui/UiConfig.json", errors)) {
        JsonFields f(*top, "ui/UiConfig.json", "", errors);
        Delay(f, "delayBeforeBonusLevelScreenShow", c.ui.delayBeforeBonusLevelScreenShow);
        Delay(f, "delayBeforeGameScreenShow", c.ui.delayBeforeGameScreenShow);
        f.Finish();
    }
    if (auto top = Open(contentDir, "ui/GameScreenControllerConfig.json", errors)) {
        JsonFields f(*top, "ui/GameScreenControllerConfig.json", "", errors);
        Delay(f, "waveLabelVisibleTime", c.gameScreen.waveLabelVisibleTime);
        Picture(f, uiDir, "firstWave", c.gameScreen.firstWave);
        Picture(f, uiDir, "secondWave", c.gameScreen.secondWave);
        f.Float("bonusLevelTimeOut", c.gameScreen.bonusLevelTimeOut);
        Curve(f, "lightningValue", c.gameScreen.lightningValue);
        f.Finish();
    }
    if (auto top = Open(contentDir, "ui/LevelCompleteScreenConfig.json", errors)) {
        JsonFields f(*top, "ui/LevelCompleteScreenConfig.json", "", errors);
        Delay(f, "continueButtonShowDelay", c.levelComplete.continueButtonShowDelay);
        f.Finish();
    }
    for (const char* name : kScreenLayouts) {
        // A layout that could not be read gets no entry in the map, so a lookup by name can miss.
        if (auto layout = ReadUiLayout(contentDir, name, errors)) c.layouts.emplace(name, *layout);
    }
    return c;
}

}  // namespace pellimo
