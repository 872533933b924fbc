// Reading and checking the gift bar's, hourly button's and reward screens' assets.
#include "shop/ShopUiContent.h"

#include "game/content/AssetFile.h"
#include "game/content/JsonFields.h"

namespace pellimo {
namespace {

// Fills one ShopUiContent from four JSON files, with a template shared by the two that hold a
// single delay. The readers work on separate configs but report into the same ContentErrors, and a
// failed check does not stop the next one, so one run can report faults from several files. The
// gift config has to be read beforehand, because the bar's default count and its lower limit come
// from it. Content is returned even after a fault, so only `errors` tells whether it is usable.
void NotNegative(JsonFields& f, const char* name, float value) {
    if (value < 0.0f) f.Fail(name, f.Value(name), "a delay cannot be negative");
}

void ReadGiftBar(const std::filesystem::path& dir, const GiftConfig& gifts, ContentErrors& errors,
                 GiftProgressBarConfig& out) {
    // Set before the file is looked for, so a missing file leaves the bar exactly as long as the
    // gift needs. With levelsAmountToGetGift 5, a file giving 4 is refused below, while 5 or 7
    // passes.
    out.maxGiftProgress = gifts.levelsAmountToGetGift;
    const std::string rel = "ui/GiftProgressBarConfig.json";
    auto json = ParseOptionalAsset(dir, rel, errors);
    if (!json) return;
    JsonFields f(*json, (dir / rel).generic_string(), "", errors);
    f.Int("maxGiftProgress", out.maxGiftProgress);
    f.Float("animationTime", out.animationTime);
    f.Finish();
    if (out.animationTime <= 0.0f)
        f.Fail("animationTime", f.Value("animationTime"),
               "must be above 0: the bar fills at this rate and would never finish");
    if (out.maxGiftProgress < gifts.levelsAmountToGetGift) {
        const nlohmann::json shown = out.maxGiftProgress;
        f.Fail("maxGiftProgress", &shown,
               "is below GiftConfig's levelsAmountToGetGift (" +
                   std::to_string(gifts.levelsAmountToGetGift) +
                   "): the bar could not show the count that opens a gift");
    }
}

void ReadAdsButton(const std::filesystem::path& dir, ContentErrors& errors,
                   AdsButtonControllerConfig& out) {
    const std::string rel = "ui/AdsButtonControllerConfig.json";
    auto json = ParseOptionalAsset(dir, rel, errors);
    // Stands in for a missing file so that the picture checks below still run on the default
    // paths, where the other readers return early.
    nlohmann::json empty = nlohmann::json::object();
    JsonFields f(json ? *json : empty, (dir / rel).generic_string(), "", errors);
    f.Text("activeBonusButton", out.activeBonusButton);
    f.Text("inactiveBonusButton", out.inactiveBonusButton);
    f.Finish();
    // The defaults name shipped pictures: a folder without them is refused as well.
    CheckPicturePath(dir, f, "activeBonusButton", out.activeBonusButton);
    CheckPicturePath(dir, f, "inactiveBonusButton", out.inactiveBonusButton);
}

// The member pointer says which float of Config to fill, so `name` must be that field's JSON name.
// A delay of 0 is accepted.
template <class Config>
void ReadDebounce(const std::filesystem::path& dir, const std::string& rel, const char* name,
                  ContentErrors& errors, Config& out, float Config::*field) {
    auto json = ParseOptionalAsset(dir, rel, errors);
    if (!json) return;
    JsonFields f(*json, (dir / rel).generic_string(), "", errors);
    f.Float(name, out.*field);
    f.Finish();
    NotNegative(f, name, out.*field);
}

}  // namespace

ShopUiContent ReadShopUiContent(const std::filesystem::path& dir, const GiftConfig& gifts,
                                ContentErrors& errors) {
    ShopUiContent content;
    ReadGiftBar(dir, gifts, errors, content.giftProgressBar);
    ReadAdsButton(dir, errors, content.adsButton);
    ReadDebounce(dir, "ui/GiftPreviewScreenConfig.json", "continueButtonClickDebounce", errors,
                 content.giftPreviewScreen, &GiftPreviewScreenConfig::continueButtonClickDebounce);
    ReadDebounce(dir, "ui/GetRewardScreenConfig.json", "tapDebounce", errors,
                 content.getRewardScreen, &GetRewardScreenConfig::tapDebounce);
    return content;
}

}  // namespace pellimo
