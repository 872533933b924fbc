// Asset: a value naming one cosmetic item, of one of three kinds (human skin, ladle skin, ladle
// shape). Two assets are equal when kind and value are equal; the hash is the enumeration value.
//
//   Asset a = Asset::HumanSkinAsset{HumanSkin::NINJA};
//   if (auto* skin = a.As<Asset::HumanSkinAsset>()) Use(skin->humanSkin);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <variant>

#include "storage/HumanSkin.h"
#include "storage/ItemType.h"
#include "storage/LadleShape.h"
#include "storage/LadleSkin.h"

namespace pellimo {

struct HumanSkinAsset {
    HumanSkin humanSkin = HumanSkin::DEFAULT;
    friend bool operator==(const HumanSkinAsset&, const HumanSkinAsset&) = default;
};

struct LadleSkinAsset {
    LadleSkin ladleSkin = LadleSkin::DEFAULT;
    friend bool operator==(const LadleSkinAsset&, const LadleSkinAsset&) = default;
};

struct LadleShapeAsset {
    LadleShape ladleShape = LadleShape::DEFAULT;
    friend bool operator==(const LadleShapeAsset&, const LadleShapeAsset&) = default;
};

class Asset {
  public:
    using HumanSkinAsset = pellimo::HumanSkinAsset;
    using LadleSkinAsset = pellimo::LadleSkinAsset;
    using LadleShapeAsset = pellimo::LadleShapeAsset;
    using Kind = std::variant<HumanSkinAsset, LadleSkinAsset, LadleShapeAsset>;

    Asset(HumanSkinAsset a) : kind_(a) {}   // NOLINT: implicit, an asset of that kind
    Asset(LadleSkinAsset a) : kind_(a) {}   // NOLINT
    Asset(LadleShapeAsset a) : kind_(a) {}  // NOLINT

    // The item type of the kind: HUMAN_SKIN, LADLE_SKIN or LADLE_FORM.
    ItemType Type() const;
    // The enumeration value the asset holds, as a number.
    int32_t Value() const;

    template <class K>
    bool Is() const {
        return std::holds_alternative<K>(kind_);
    }
    template <class K>
    const K* As() const {
        return std::get_if<K>(&kind_);
    }
    const Kind& Variant() const { return kind_; }

    friend bool operator==(const Asset&, const Asset&) = default;

  private:
    Kind kind_;
};

inline ItemType Asset::Type() const {
    switch (kind_.index()) {
        case 0:
            return ItemType::HUMAN_SKIN;
        case 1:
            return ItemType::LADLE_SKIN;
        default:
            return ItemType::LADLE_FORM;
    }
}

inline int32_t Asset::Value() const {
    return std::visit(
        [](const auto& a) -> int32_t {
            using K = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<K, HumanSkinAsset>)
                return static_cast<int32_t>(a.humanSkin);
            if constexpr (std::is_same_v<K, LadleSkinAsset>)
                return static_cast<int32_t>(a.ladleSkin);
            if constexpr (std::is_same_v<K, LadleShapeAsset>) {
                return static_cast<int32_t>(a.ladleShape);
            }
        },
        kind_);
}

}  // namespace pellimo

template <>
struct std::hash<pellimo::Asset> {
    size_t operator()(const pellimo::Asset& a) const noexcept {
        return static_cast<size_t>(a.Value());
    }
};
