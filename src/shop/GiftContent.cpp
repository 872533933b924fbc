// Reading and checking the gift manager's asset.
#include "shop/GiftContent.h"


#include "game/content/AssetFile.h"
#include "game/content/JsonFields.h"

namespace pellimo {

static constexpr const char* kGiftManagerFile = "shop/GiftManager.json";

GiftContent ReadGiftContent(const std::filesystem::path& dir, ContentErrors& errors) {
    GiftContent content;
    // The generic form uses forward slashes, so fault messages show the same path style on every
    // platform.
    const std::string shown = (dir / kGiftManagerFile).generic_string();
    const std::unique_ptr<nlohmann::json> parsed = ParseRequiredAsset(dir, kGiftManagerFile, errors);
    // No document to read from: the caller gets the default bounds.
    if (!parsed) return content;
    const nlohmann::json& json = *parsed;
    GiftManagerConfig& g = content.giftManager;
    JsonFields f(json, shown, "", errors);
    f.Int("minCoinsGiftAmount", g.minCoinsGiftAmount, JsonFields::Need::REQUIRED);
    f.Int("maxCoinsGiftAmount", g.maxCoinsGiftAmount, JsonFields::Need::REQUIRED);
    f.Finish();
    // Counted after the fields are read, so faults already in the list, from this asset's fields
    // or from elsewhere, do not trigger the reset below; only the range checks do.
    const size_t before = errors.size();
    if (g.minCoinsGiftAmount < 0)
        f.Fail("minCoinsGiftAmount", f.Value("minCoinsGiftAmount"), "must not be negative");
    if (g.minCoinsGiftAmount >= g.maxCoinsGiftAmount)
        f.Fail("minCoinsGiftAmount", f.Value("minCoinsGiftAmount"),
               "must be below maxCoinsGiftAmount " + std::to_string(g.maxCoinsGiftAmount) +
                   " (the maximum is never drawn)");
    // With a minimum of 12, a draw of 13 would be rounded down to 10 and undercut it. From a
    // minimum of 10, draws of 10 to 14 all give 10.
    if (g.minCoinsGiftAmount % 5 != 0)
        f.Fail("minCoinsGiftAmount", f.Value("minCoinsGiftAmount"),
               "must be a multiple of 5 (a gift is rounded down to one)");
    // A refused asset is not played from: the defaults stand.
    if (errors.size() != before) g = GiftManagerConfig{};
    return content;
}

}  // namespace pellimo
