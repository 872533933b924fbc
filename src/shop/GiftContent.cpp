// Reading and checking the gift manager's asset.
#include "shop/GiftContent.h"

#include <fstream>
#include <sstream>

#include "game/content/JsonFields.h"

namespace pellimo {

static constexpr const char* kGiftManagerFile = "shop/GiftManager.json";

GiftContent ReadGiftContent(const std::filesystem::path& dir, ContentErrors& errors) {
    GiftContent content;
    const std::filesystem::path path = dir / kGiftManagerFile;
    const std::string shown = path.generic_string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        errors.push_back({shown, "", "", "file not found"});
        return content;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        errors.push_back({shown, "", "", std::string("not valid JSON: ") + e.what()});
        return content;
    }
    GiftManagerConfig& g = content.giftManager;
    JsonFields f(json, shown, "", errors);
    f.Int("minCoinsGiftAmount", g.minCoinsGiftAmount, JsonFields::Need::REQUIRED);
    f.Int("maxCoinsGiftAmount", g.maxCoinsGiftAmount, JsonFields::Need::REQUIRED);
    f.Finish();
    const size_t before = errors.size();
    if (g.minCoinsGiftAmount < 0)
        f.Fail("minCoinsGiftAmount", f.Value("minCoinsGiftAmount"), "must not be negative");
    if (g.minCoinsGiftAmount >= g.maxCoinsGiftAmount)
        f.Fail("minCoinsGiftAmount", f.Value("minCoinsGiftAmount"),
               "must be below maxCoinsGiftAmount " + std::to_string(g.maxCoinsGiftAmount) +
                   " (the maximum is never drawn)");
    if (g.minCoinsGiftAmount % 5 != 0)
        f.Fail("minCoinsGiftAmount", f.Value("minCoinsGiftAmount"),
               "must be a multiple of 5 (a gift is rounded down to one)");
    // A refused asset is not played from: the defaults stand.
    if (errors.size() != before) g = GiftManagerConfig{};
    return content;
}

}  // namespace pellimo
