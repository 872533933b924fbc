/*
 * Turns a gift into plain display data and formats the coin text, without touching a UI object.
 * The mapping tries the kinds of gift in turn and fills only the matching one's fields, so an
 * empty optional tells the screen to leave that part alone.
 */
#include "shop/GetRewardScreenUiState.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Errors.h"

namespace pellimo {

GetRewardScreenUiState MapGetRewardScreenUiState(const Gift* gift) {
    if (!gift) throw engine::ArgumentOutOfRangeError("state", "no gift to show");
    GetRewardScreenUiState s;
    if (const auto* coins = gift->As<Gift::Coins>()) {
        s.layoutType = LayoutType::COIN;
        // A float holds whole numbers exactly up to 16777216; a larger amount may be rounded.
        s.coinsAmount = static_cast<float>(coins->amount);
    } else if (const auto* human = gift->As<Gift::HumanSkin>()) {
        s.layoutType = LayoutType::HUMAN;
        s.humanSkinIcon = human->icon;
    } else if (const auto* shape = gift->As<Gift::LadleShape>()) {
        s.layoutType = LayoutType::LADLE;
        s.ladleAssetIcon = shape->icon;
        s.ladleAssetTitle = kUnlockedNewShapeTitle;
    } else if (const auto* skin = gift->As<Gift::LadleSkin>()) {
        s.layoutType = LayoutType::LADLE;
        s.ladleAssetIcon = skin->icon;
        s.ladleAssetTitle = kUnlockedNewSkinTitle;
    } else {
        throw engine::ArgumentOutOfRangeError("state", "a gift of no known kind");
    }
    return s;
}

std::string CoinsRewardText(float amount) {
    char text[48];
    // Whole amounts are printed as integers because %g keeps six significant digits: 1234567 would
    // read 1.23457e+06. A fraction such as 2.5 takes the other branch and gives +2.5 COINS.
    if (std::isfinite(amount) && std::trunc(amount) == amount && std::fabs(amount) < 1e9f)
        std::snprintf(text, sizeof text, "+%lld COINS", static_cast<long long>(amount));
    else
        std::snprintf(text, sizeof text, "+%g COINS", static_cast<double>(amount));
    return text;
}

}  // namespace pellimo
