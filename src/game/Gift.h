// Gift: a reward the reward screen shows and the game controller applies: an amount of coins or
// one cosmetic item with its icon. Records are values, compared field by field.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "storage/HumanSkin.h"
#include "storage/LadleShape.h"
#include "storage/LadleSkin.h"

namespace pellimo {

struct Gift {
    // Not yet credited: the receiver adds `amount` to the stored coins.
    struct Coins {
        int32_t amount = 0;
        bool operator==(const Coins&) const = default;
    };
    // `icon`: the item's icon in the asset manager's icon packs (borrowed, not owned).
    struct HumanSkin {
        std::string icon;
        pellimo::HumanSkin humanSkin = pellimo::HumanSkin::DEFAULT;
        bool operator==(const HumanSkin&) const = default;
    };
    struct LadleSkin {
        std::string icon;
        pellimo::LadleSkin ladleSkin = pellimo::LadleSkin::DEFAULT;
        bool operator==(const LadleSkin&) const = default;
    };
    struct LadleShape {
        std::string icon;
        pellimo::LadleShape ladleShape{};
        bool operator==(const LadleShape&) const = default;
    };
    using Variant = std::variant<Coins, HumanSkin, LadleSkin, LadleShape>;

    Variant value;

    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(value);
    }
    template <class T>
    const T* As() const {
        return std::get_if<T>(&value);
    }
    bool operator==(const Gift&) const = default;
};

// Where the reward screen returns to.
enum class GetRewardReturnScreen : int32_t { LEVEL_COMPLETE = 0, GAME_START = 1 };

}  // namespace pellimo
