// Reading and checking the animated widgets' and catch counters' assets.
#include "ui/UiWidgetContent.h"

#include "game/content/AssetFile.h"
#include "game/content/JsonFields.h"
#include "ui/UiLayout.h"

namespace pellimo {
namespace {

void NotNegative(JsonFields& f, const char* name, float value, const char* what) {
    if (value < 0.0f) f.Fail(name, f.Value(name), std::string(what) + " cannot be negative");
}

// Returns early when there is no parsed asset, leaving the caller's defaults untouched and
// unchecked.
void ReadSlidingNumber(const std::filesystem::path& dir, ContentErrors& errors,
                       SlidingNumberConfig& out) {
    const std::string rel = "ui/SlidingNumberConfig.json";
    auto json = ParseOptionalAsset(dir, rel, errors);
    if (!json) return;
    JsonFields f(*json, (dir / rel).generic_string(), "", errors);
    f.Float("animationTime", out.animationTime);
    f.Float("delayAfterAnimationEnd", out.delayAfterAnimationEnd);
    f.Float("delayBeforeAnimation", out.delayBeforeAnimation);
    f.Finish();
    NotNegative(f, "animationTime", out.animationTime, "a slide's time");
    NotNegative(f, "delayAfterAnimationEnd", out.delayAfterAnimationEnd, "a delay");
    NotNegative(f, "delayBeforeAnimation", out.delayBeforeAnimation, "a delay");
}

// Unlike the sliding number's reader, this one goes on without an asset: an empty object stands in
// for it, so the defaults stay and still pass through the checks below, including whether the
// default template exists on disk.
void ReadCounterSpawner(const std::filesystem::path& dir, ContentErrors& errors,
                        PellimoCounterSpawnerConfig& out) {
    const std::string rel = "ui/PellimoCounterSpawnerConfig.json";
    auto json = ParseOptionalAsset(dir, rel, errors);
    nlohmann::json empty = nlohmann::json::object();
    JsonFields f(json ? *json : empty, (dir / rel).generic_string(), "", errors);
    f.Float("resetTime", out.resetTime);
    f.Float("delayBetweenCounters", out.delayBetweenCounters);
    f.Float("humanCollectedEffectLength", out.humanCollectedEffectLength);
    f.Int("countEffectMaxAmount", out.countEffectMaxAmount);
    f.Text("pellimoCounterTemplate", out.pellimoCounterTemplate);
    f.Finish();
    NotNegative(f, "resetTime", out.resetTime, "a time");
    NotNegative(f, "delayBetweenCounters", out.delayBetweenCounters, "a delay");
    // Zero is a fault here, while the time and delay above accept it.
    if (out.humanCollectedEffectLength <= 0.0f)
        f.Fail("humanCollectedEffectLength", f.Value("humanCollectedEffectLength"),
               "must be above 0: a label's rise, after which it leaves the queue");
    // Both ends are allowed: 1 and 1000 pass, 0 and 1001 are faults.
    if (out.countEffectMaxAmount < 1 || out.countEffectMaxAmount > 1000)
        f.Fail("countEffectMaxAmount", f.Value("countEffectMaxAmount"),
               "must be 1 to 1000 labels made up front");
    // The error code overload makes a failed file query come back as false instead of throwing, so
    // it ends up as a reported fault.
    std::error_code ec;
    const std::filesystem::path templ(out.pellimoCounterTemplate);
    // The parent must match exactly: "ui/layouts/Label.json" passes, while
    // "ui/layouts/extra/Label.json" and "ui/layouts/Label" do not. The spawner later keeps only
    // the stem, so a path elsewhere would silently lead to another file.
    if (templ.parent_path() != "ui/layouts" || templ.extension() != ".json") {
        // The message shows the value in use, which may be the default rather than anything
        // written in the asset.
        const nlohmann::json shown = out.pellimoCounterTemplate;
        f.Fail("pellimoCounterTemplate", &shown, "must name a layout: ui/layouts/NAME.json");
    } else if (!std::filesystem::is_regular_file(dir / templ, ec)) {
        const nlohmann::json shown = out.pellimoCounterTemplate;
        f.Fail("pellimoCounterTemplate", &shown, "names a file that does not exist");
    }
}

// The layouts the widgets and reward screens are built from: read now so that a fault in one
// (a missing picture, font or controller) is named before a screen is built.
void CheckLayouts(const std::filesystem::path& dir, const PellimoCounterSpawnerConfig& counters,
                  ContentErrors& errors) {
    std::error_code ec;
    const std::filesystem::path templ(counters.pellimoCounterTemplate);
    // Repeats the reader's path checks so that a template already reported there is not reported a
    // second time as an unreadable layout.
    if (templ.parent_path() == "ui/layouts" && templ.extension() == ".json" &&
        std::filesystem::is_regular_file(dir / templ, ec))
        ReadUiLayout(dir, templ.stem().string(), errors);
    // The returned trees are dropped; only the faults added to the list matter here.
    for (const char* name : {"FadeScreen", "SettingsScreen", "GiftPreviewScreen", "GetRewardScreen", "LoadingScreen"})
        ReadUiLayout(dir, name, errors);
}

}  // namespace

// The counter config must be read before the layouts are checked, since it names the template.
// Content comes back even when faults were found, so the caller has to look at the error list
// before using it.
UiWidgetContent ReadUiWidgetContent(const std::filesystem::path& dir, ContentErrors& errors) {
    UiWidgetContent content;
    ReadSlidingNumber(dir, errors, content.slidingNumber);
    ReadCounterSpawner(dir, errors, content.counterSpawner);
    CheckLayouts(dir, content.counterSpawner, errors);
    return content;
}

}  // namespace pellimo
