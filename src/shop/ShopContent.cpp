// Reading and checking the shop's items and its random-unlock buttons.
#include "shop/ShopContent.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "engine/core/Errors.h"
#include "game/content/AssetFile.h"
#include "game/content/JsonFields.h"
#include "storage/EnumNames.h"
#include "storage/SerializableGuid.h"

namespace pellimo {
namespace {

namespace fs = std::filesystem;

// Reads a required field as an enumeration member by its exact name. Only text can match: a number
// or an unknown name is reported at the field's path. On false `out` keeps its old value, so
// callers compare it only after true.
template <class E>
bool ReadMember(JsonFields& f, const char* name, E& out) {
    const nlohmann::json* v = f.Value(name, JsonFields::Need::REQUIRED);
    if (v == nullptr) return false;
    std::optional<E> member;
    if (v->is_string()) member = ParseExactName<E>(v->get<std::string>());
    if (!member) {
        f.Fail(f.PathOf(name), v,
               std::string("is not a member of ") + std::string(EnumNames<E>::typeName));
        return false;
    }
    out = *member;
    return true;
}

struct PageFolder {
    const char* folder;
    const char* descriptorField;
    ItemType itemType;
};

// The descriptor's one field; returns whether it names the page's kind.
bool ReadDescriptor(JsonFields& item, const PageFolder& page, ShopItemConfig& out) {
    const nlohmann::json* node = item.Value("shopItemDescriptor", JsonFields::Need::REQUIRED);
    if (node == nullptr) return false;
    JsonFields d(*node, item.File(), "shopItemDescriptor", item.Errors());
    if (!d.IsObject()) return false;
    // Size 1 plus the right name rules out both a second kind and a stray field, so a ladle skin
    // file put in the human skins folder is refused here, before its member is read.
    if (node->size() != 1 || !d.Has(page.descriptorField)) {
        item.Fail("shopItemDescriptor", node,
                  std::string("must hold exactly one field, \"") + page.descriptorField +
                      "\", on this page");
        return false;
    }
    // The descriptor's type follows the page, not the item's own itemType, which ReadItem checks
    // separately. It is stored even when the member is bad; the false result makes ReadItem drop
    // the item.
    bool ok = false;
    if (page.itemType == ItemType::HUMAN_SKIN) {
        HumanSkinDescriptor h;
        ok = ReadMember(d, "humanSkin", h.humanSkin);
        out.shopItemDescriptor = h;
    } else if (page.itemType == ItemType::LADLE_SKIN) {
        LadleSkinDescriptor k;
        ok = ReadMember(d, "ladleSkin", k.ladleSkin);
        out.shopItemDescriptor = k;
    } else {
        LadleShapeDescriptor s;
        ok = ReadMember(d, "ladleShape", s.ladleShape);
        out.shopItemDescriptor = s;
    }
    d.Finish();
    return ok;
}

// Reads one item file, carrying on after a bad field so that one pass can report several faults.
// Nothing comes back when the file gives no JSON object or its descriptor is unusable. `ids`
// gathers the ids of all three pages.
std::optional<ShopItemConfig> ReadItem(const fs::path& dir, const std::string& rel,
                                       const PageFolder& page, std::set<std::string>& ids,
                                       ContentErrors& errors) {
    auto json = ParseOptionalAsset(dir, rel, errors);
    if (!json) return std::nullopt;
    ShopItemConfig c;
    c.file = (dir / rel).generic_string();
    JsonFields f(*json, c.file, "", errors);
    if (!f.IsObject()) return std::nullopt;
    f.Text("itemId", c.itemId, JsonFields::Need::REQUIRED);
    // Checked only when present, so a missing id is not called malformed too. ToGuid runs just for
    // the FormatError it throws on bad text; its result is dropped, and only well-formed ids enter
    // the set.
    if (f.Has("itemId")) {
        try {
            (void)SerializableGuid(c.itemId).ToGuid();
            if (!ids.insert(c.itemId).second)
                f.Fail("itemId", f.Value("itemId"), "another shop item has the same id");
        } catch (const engine::FormatError&) {
            f.Fail("itemId", f.Value("itemId"), "is not a GUID (8-4-4-4-12 hexadecimal digits)");
        }
    }
    const bool descriptorOk = ReadDescriptor(f, page, c);
    if (ReadMember(f, "itemType", c.itemType) && c.itemType != page.itemType)
        f.Fail("itemType", f.Value("itemType"),
               std::string("must be ") + std::string(NameOf(page.itemType)) + " on this page");
    f.Int("coinsToUnlock", c.coinsToUnlock);
    f.Int("levelToUnlock", c.levelToUnlock);
    f.Value("itemPic");  // the editor's picture: tiles take theirs from the icon packs
    f.Finish();
    if (c.coinsToUnlock < 0)
        f.Fail("coinsToUnlock", f.Value("coinsToUnlock"), "cannot be negative");
    if (c.levelToUnlock < 0)
        f.Fail("levelToUnlock", f.Value("levelToUnlock"), "cannot be negative");
    // An item whose other fields are faulty still counts as selling its member, so one fault
    // gives one line; the faults refuse the content all the same.
    if (!descriptorOk) return std::nullopt;
    return c;
}

// Reads a page's folder, checks that its items cover the enumeration E once each, then sorts them.
// The coverage check has to come before the sort because `seen` points into `items`, whose
// elements the sort moves.
template <class E>
void ReadPage(const fs::path& dir, const PageFolder& page, std::set<std::string>& ids,
              ContentErrors& errors, std::vector<ShopItemConfig>& out) {
    const std::string folderRel = std::string("shop/") + page.folder;
    const fs::path folder = dir / folderRel;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        errors.push_back({folder.generic_string(), "", "", "the shop page's folder is missing"});
        return;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting the names fixes the order of the faults and which of
    // two duplicates is reported as the second.
    std::sort(names.begin(), names.end());
    std::vector<ShopItemConfig> items;
    for (const std::string& name : names)
        if (auto item = ReadItem(dir, folderRel + "/" + name, page, ids, errors))
            items.push_back(std::move(*item));

    auto memberOf = [](const ShopItemConfig& c) { return ToAsset(c).Value(); };
    // One slot per member, indexed by its value, so the members must be numbered from 0 without
    // gaps. A slot remembers the last item seen: of three files selling one member, the third is
    // reported against the second.
    std::vector<const ShopItemConfig*> seen(EnumNames<E>::names.size(), nullptr);
    for (const ShopItemConfig& c : items) {
        const int32_t m = memberOf(c);
        if (seen[static_cast<size_t>(m)] != nullptr) {
            const nlohmann::json shown = std::string(EnumNames<E>::names[static_cast<size_t>(m)]);
            errors.push_back({c.file, std::string("shopItemDescriptor.") + page.descriptorField,
                              ShortJson(shown),
                              "also sold by " + seen[static_cast<size_t>(m)]->file});
        }
        seen[static_cast<size_t>(m)] = &c;
    }
    for (size_t m = 0; m < seen.size(); ++m) {
        if (seen[m] == nullptr) {
            const nlohmann::json shown = std::string(EnumNames<E>::names[m]);
            errors.push_back({folder.generic_string(),
                              std::string("shopItemDescriptor.") + page.descriptorField,
                              ShortJson(shown), "no item of this page sells the member"});
        }
    }
    // Each page's enumeration must have a member named DEFAULT, whose item is sorted to the front.
    const int32_t defaultValue = static_cast<int32_t>(*ParseExactName<E>("DEFAULT"));
    std::stable_sort(items.begin(), items.end(),
                     [&](const ShopItemConfig& a, const ShopItemConfig& b) {
                         const bool aDefault = memberOf(a) == defaultValue,
                                    bDefault = memberOf(b) == defaultValue;
                         if (aDefault != bDefault) return aDefault;
                         // Shapes compare by level, then price, then member: level 5 at 200 coins
                         // comes before level 5 at 300, and both before level 8 at 100.
                         if (page.itemType == ItemType::LADLE_FORM)
                             return std::tuple(a.levelToUnlock, a.coinsToUnlock, memberOf(a)) <
                                    std::tuple(b.levelToUnlock, b.coinsToUnlock, memberOf(b));
                         return memberOf(a) < memberOf(b);
                     });
    if (page.itemType == ItemType::LADLE_FORM) {
        // Shapes come at rising levels and rising prices.
        for (size_t i = 2; i < items.size(); ++i) {
            // Index 0 is DEFAULT, so the first pair is items 1 and 2. Neighbours are enough:
            // prices rise within a level, so the item just before a higher level is the dearest of
            // its own. Levels 5, 5, 8 at 200, 300, 250 coins put a fault on the last, as 250 <
            // 300.
            const ShopItemConfig& lower = items[i - 1];
            const ShopItemConfig& higher = items[i];
            if (higher.levelToUnlock > lower.levelToUnlock &&
                higher.coinsToUnlock < lower.coinsToUnlock) {
                const nlohmann::json shown = higher.coinsToUnlock;
                errors.push_back({higher.file, "coinsToUnlock", ShortJson(shown),
                                  "costs less than " + lower.file + " (" +
                                      std::to_string(lower.coinsToUnlock) +
                                      "), which unlocks at a lower level"});
            }
        }
    }
    out = std::move(items);
}

// Reads one block of a button file into `out`. `slot` and `byAd` are what the block's place
// demands; a block that says otherwise is a fault, yet the values read stay in `out`.
void ReadButtonConfig(JsonFields& file, const char* field, ItemType slot, bool byAd,
                      BuyRandomItemButtonConfig& out) {
    const nlohmann::json* node = file.Value(field, JsonFields::Need::REQUIRED);
    if (node == nullptr) return;
    JsonFields f(*node, file.File(), field, file.Errors());
    if (!f.IsObject()) return;
    if (ReadMember(f, "itemType", out.itemType) && out.itemType != slot)
        f.Fail(f.PathOf("itemType"), f.Value("itemType"),
               std::string("must be ") + std::string(NameOf(slot)));
    f.Bool("canBePurchasedByAd", out.canBePurchasedByAd, JsonFields::Need::REQUIRED);
    f.Int("coinsToUnlock", out.coinsToUnlock, JsonFields::Need::REQUIRED);
    f.Finish();
    // Has keeps a missing flag from being judged by its default value.
    if (f.Has("canBePurchasedByAd") && out.canBePurchasedByAd != byAd)
        f.Fail(f.PathOf("canBePurchasedByAd"), f.Value("canBePurchasedByAd"),
               byAd ? "must be true on the advertisement button"
                    : "must be false on the coins button");
    if (out.coinsToUnlock < 0)
        f.Fail(f.PathOf("coinsToUnlock"), f.Value("coinsToUnlock"), "cannot be negative");
}

void ReadButton(const fs::path& dir, const std::string& rel, bool byAd, ContentErrors& errors,
                RandomButtonConfigs& out) {
    auto json = ParseOptionalAsset(dir, rel, errors);
    out.file = (dir / rel).generic_string();
    if (!json) {
        // The parse gives no JSON for an absent file as well as for an unusable one, so existence
        // is tested here and only absence adds this fault.
        if (!fs::exists(dir / rel))
            errors.push_back({out.file, "", "", "the random-unlock button's file is missing"});
        return;
    }
    JsonFields f(*json, out.file, "", errors);
    ReadButtonConfig(f, "configLadleSkin", ItemType::LADLE_SKIN, byAd, out.configLadleSkin);
    ReadButtonConfig(f, "configHumanSkin", ItemType::HUMAN_SKIN, byAd, out.configHumanSkin);
    f.Finish();
}

}  // namespace

// Reads the three pages and both buttons into one result, sharing `ids` so that an id has to be
// unique across the whole shop. Faults only gather in `errors`; the content comes back even then,
// possibly incomplete, so the caller has to look at `errors` before using it.
ShopContent ReadShopContent(const std::filesystem::path& dir, ContentErrors& errors) {
    ShopContent content;
    std::error_code ec;
    if (!fs::is_directory(dir / "shop", ec)) return content;
    std::set<std::string> ids;
    ReadPage<LadleSkin>(dir, {"ladle_skins", "ladleSkin", ItemType::LADLE_SKIN}, ids, errors,
                        content.ladleSkins);
    ReadPage<HumanSkin>(dir, {"human_skins", "humanSkin", ItemType::HUMAN_SKIN}, ids, errors,
                        content.humanSkins);
    ReadPage<LadleShape>(dir, {"ladle_shapes", "ladleShape", ItemType::LADLE_FORM}, ids, errors,
                         content.ladleShapes);
    ReadButton(dir, "shop/RandomCoins.json", false, errors, content.randomCoins);
    ReadButton(dir, "shop/RandomAd.json", true, errors, content.randomAd);
    return content;
}

}  // namespace pellimo
