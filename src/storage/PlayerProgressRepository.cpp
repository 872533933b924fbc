// PlayerProgressRepository: loading, saving and clearing the player's progress.
#include "storage/PlayerProgressRepository.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Guid.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/SaveJournal.h"

namespace pellimo {
namespace {

using Json = nlohmann::json;

// Keeps the player's progress in two places: single values in the settings store, and four lists,
// each in a JSON file of its own. The constructor loads both, putting defaults where stored data
// is damaged; afterwards a change updates memory and storage in the same call. A list whose write
// fails keeps its text in unsavedFiles, and later setters try it again before making their own
// change. Enumeration values are checked before they enter a list, because a single unreadable
// element makes the next launch set the whole file aside.
std::string JsonFileName(std::string_view fileName) {
    return std::string(fileName) + ".json";
}

// Compact: no spaces or line breaks, as every saved file is written.
std::string Compact(const Json& json) {
    return json.dump();
}

// Linear search that stops at the first match, so an item bought twice counts the same as one
// bought once.
template <class E>
bool Contains(const std::vector<E>& list, E value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The state as its one-line object, members in the saved order.
std::string StateText(const ExclamationPointSaveState& state) {
    // Built by hand because nlohmann::json sorts object members by name, which would put
    // ladleShape first. Both enumerations are written as numbers, the form MemberFromJson reads
    // back; the purchase lists store names instead.
    return std::string("{\"triggerCause\":") +
           std::to_string(static_cast<int32_t>(state.triggerCause)) +
           ",\"triggered\":" + (state.triggered ? "true" : "false") +
           ",\"ladleShape\":" + std::to_string(static_cast<int32_t>(state.ladleShape)) + "}";
}

// A member of E given as a JSON integer; none for anything else.
template <class E>
std::optional<E> MemberFromJson(const Json& object, const char* member) {
    auto it = object.find(member);
    // True for signed and unsigned integers alike, but not for 1.0, which the parser keeps as a
    // floating-point number.
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    const auto count = static_cast<int64_t>(EnumNames<E>::names.size());
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
    // compared in its own type and nothing wraps before the check. For LadleShape, with 9 members,
    // 8 gives CLAW, while 9 and -1 give none.
    if (it->is_number_unsigned() ? it->get<uint64_t>() >= static_cast<uint64_t>(count)
                                 : (it->get<int64_t>() < 0 || it->get<int64_t>() >= count)) {
        return std::nullopt;
    }
    return static_cast<E>(it->get<int64_t>());
}

// The state in `text`, or the reason it is none.
std::optional<ExclamationPointSaveState> ParseState(const std::string& text, std::string* problem) {
    // The text is a JSON document of its own, held inside a string of the outer array, so it gets
    // its own depth check and its own parse. `problem` must not be null: each path that returns no
    // state writes a reason there, phrased to follow "which" in the caller's message.
    if (engine::IsJsonNestedDeeperThan(text)) {
        *problem = engine::TooDeepReason();
        return std::nullopt;
    }
    Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        *problem = "is not a JSON object";
        return std::nullopt;
    }
    // Both are read before any check, but only the first fault in the order cause, shape,
    // triggered is reported. Members other than these three are ignored.
    auto cause = MemberFromJson<TriggerCause>(object, "triggerCause");
    auto shape = MemberFromJson<LadleShape>(object, "ladleShape");
    auto triggered = object.find("triggered");
    if (!cause) {
        *problem = "has no TriggerCause member in 'triggerCause'";
    } else if (!shape) {
        *problem = "has no LadleShape member in 'ladleShape'";
    } else if (triggered == object.end() || !triggered->is_boolean()) {
        *problem = "has no true or false in 'triggered'";
    } else {
        return ExclamationPointSaveState(*cause, triggered->get<bool>(), *shape);
    }
    return std::nullopt;
}

}  // namespace

// C++ initialises members in the order the class declares them, whatever the order of this list.
// `files` must therefore be declared before `settings`, and `settings` before each member that is
// read through it, including those filled by LoadLevelIndex and LoadLastUsed.
PlayerProgressRepository::PlayerProgressRepository(const std::filesystem::path& dataFolder,
                                                   engine::FileSystem& fileSystem)
    : files(dataFolder, fileSystem),
      settings(files),
      coins(settings.GetInt(COINS_KEY, 0)),
      levelId(LoadLevelIndex()),
      nextLevelLock(settings.GetInt(NEXT_LEVEL_LOCK_KEY, 0)),
      giftsOpened(settings.GetInt(GIFTS_OPENED_KEY, 0)),
      lastUsedHumanSkin(LoadLastUsed<HumanSkin>(LAST_USED_HUMAN_SKIN_KEY)),
      lastUsedLadleSkin(LoadLastUsed<LadleSkin>(LAST_USED_LADLE_SKIN_KEY)),
      lastUsedLadleShape(LoadLastUsed<LadleShape>(LAST_USED_LADLE_SHAPE_KEY)),
      lastHourlyBonusClickTime(settings, std::string(LAST_HOURLY_BONUS_CLICK_TIME)),
      oneDayPushLaunchTime(settings, std::string(ONE_DAY_PUSH_LAUNCH_TIME_KEY)),
      threeDaysPushLaunchTime(settings, std::string(THREE_DAYS_PUSH_LAUNCH_TIME_KEY)),
      sevenDaysPushLaunchTime(settings, std::string(SEVEN_DAYS_PUSH_LAUNCH_TIME_KEY)),
      isSevenDaysGiftGranted(settings, std::string(IS_SEVEN_DAYS_GIFT_GRANTED_KEY), 0),
      isSoundEnabled(settings, std::string(IS_SOUND_SETTINGS_ENABLED), 1),
      isVibrationEnabled(settings, std::string(IS_VIBRATION_SETTINGS_ENABLED), 1) {
    files.RemoveLeftovers();
    // The default item also selects the enumeration the template reads, so the file name and the
    // default must belong to the same kind.
    purchasedHumanSkins = InitPurchasedItems(PURCHASED_HUMAN_SKINS_FILE_NAME, HumanSkin::DEFAULT);
    purchasedLadleShapes =
        InitPurchasedItems(PURCHASED_LADLE_SHAPES_FILE_NAME, LadleShape::DEFAULT);
    purchasedLadleSkins = InitPurchasedItems(PURCHASED_LADLE_SKINS_FILE_NAME, LadleSkin::DEFAULT);
    exclamationPointSaveStates = InitExclamationPoints(EXCLAMATION_POINTS_FILE_NAME);
    // Makes an identifier only when none is stored, so it stays the same from launch to launch.
    // After Clear has emptied the store, the next construction makes a new one.
    if (UserId().empty()) SetUserId(engine::Guid::NewGuid().ToString());
}

// Takes the bare list name and adds the extension, as the loading and saving code does, so callers
// must not pass ".json" themselves.
std::filesystem::path PlayerProgressRepository::GetFilePath(std::string_view fileName) const {
    return files.FilePath(JsonFileName(fileName));
}

// ---- loading

int32_t PlayerProgressRepository::LoadLevelIndex() {
    // Called while the constructor is still initialising members, so it may use `settings` but
    // none of the members declared after levelId. A stored -3 is logged, replaced by 0 in the
    // store and returned as 0, which keeps the next launch from warning again.
    const std::string_view key = LEVEL_ID_KEY;
    int32_t value = settings.GetInt(key, 0);
    if (value >= 0) return value;
    // A negative level index would index the level list out of range at every launch.
    engine::Log::Warning("settings value '" + std::string(key) + "' in '" +
                         settings.Folder().FilePath(engine::SettingsStore::FILE_NAME).string() +
                         "' is " + std::to_string(value) +
                         ", below 0; using 0 and saving 0 in its place");
    settings.SetInt(key, 0);
    return 0;
}

// E needs a member called DEFAULT whose saved name is "DEFAULT", since that text stands in for a
// missing key and for a damaged value. Only exact names are accepted: "6" falls back to DEFAULT
// here, although InitPurchasedItems would read it as NINJA in the human skin list.
template <class E>
E PlayerProgressRepository::LoadLastUsed(std::string_view key) {
    const std::string text = settings.GetString(key, "DEFAULT");
    if (std::optional<E> value = ParseExactName<E>(text)) return *value;
    engine::Log::Warning("settings value '" + std::string(key) + "' in '" +
                         settings.Folder().FilePath(engine::SettingsStore::FILE_NAME).string() +
                         "' is \"" + text + "\", no " + std::string(EnumNames<E>::typeName) +
                         " member; using DEFAULT and saving it in its place");
    settings.SetString(key, "DEFAULT");
    return E::DEFAULT;
}

// Expects the full name with its extension, unlike GetFilePath. `problem` is a phrase that
// continues "saved file '...'", such as "is not valid JSON". The caller still has to return the
// default list itself.
void PlayerProgressRepository::SetAside(std::string_view fileName, const std::string& problem) {
    const std::string path = files.FilePath(fileName).string();
    files.MoveAside(fileName);
    engine::Log::Warning("saved file '" + path + "' " + problem + "; moved it aside to '" + path +
                         ".corrupt' and started that list from its default");
}

// Loads a list completely or not at all: one bad element puts the file aside and gives just the
// default item. A valid empty array gives an empty list, because the default replaces only a
// missing or refused file. Order and duplicates are kept as stored.
template <class E>
std::vector<E> PlayerProgressRepository::InitPurchasedItems(std::string_view fileName,
                                                            E defaultItem) {
    const std::string name = JsonFileName(fileName);
    if (!files.Exists(name)) return {defaultItem};
    // Checked before reading, so that an oversized file is never loaded into memory.
    if (files.IsTooLarge(name)) {
        SetAside(name, engine::TooLargeReason());
        return {defaultItem};
    }
    std::string reason;
    std::optional<std::string> text = files.ReadAllText(name, &reason);
    // A failed read has two meanings. Something that is no regular file, such as a folder under
    // this name, can never hold the list and is moved away; a real file that cannot be read stops
    // the construction with an error.
    if (!text) {
        if (!files.IsRegularFile(name)) {
            SetAside(name, "is not a regular file");
            return {defaultItem};
        }
        // Not damaged, only unreadable now: putting it aside would lose the progress in it.
        throw engine::InvalidOperationError("cannot read the saved file '" +
                                            files.FilePath(name).string() + "': " + reason);
    }
    // Done on the raw text, before a deeply nested document can be built as a Json tree.
    if (engine::IsJsonNestedDeeperThan(*text)) {
        SetAside(name, engine::TooDeepReason());
        return {defaultItem};
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested next, instead of a throw.
    Json array = Json::parse(*text, nullptr, false);
    if (array.is_discarded() || !array.is_array()) {
        SetAside(name, array.is_discarded() ? "is not valid JSON" : "is not a JSON array");
        return {defaultItem};
    }
    std::vector<E> items;
    for (size_t i = 0; i < array.size(); ++i) {
        const Json& element = array[i];
        std::optional<E> item;
        // Accepts the name or its number as text, so "NINJA" and "6" both give HumanSkin::NINJA,
        // and the next save writes the name. A bare JSON number 6 is not a string and is refused.
        if (element.is_string()) item = ParseNameOrNumber<E>(element.get<std::string>());
        if (!item) {
            SetAside(name, "holds " + engine::JsonExcerpt(element) + " at index " + std::to_string(i) +
                               ", which names no " + std::string(EnumNames<E>::typeName) +
                               " member");
            return {defaultItem};
        }
        items.push_back(*item);
    }
    return items;
}

std::vector<ExclamationPointSaveState> PlayerProgressRepository::InitExclamationPoints(
    std::string_view fileName) {
    // Follows the same steps as InitPurchasedItems, but falls back to an empty list, since a shape
    // without a saved state is a normal case.
    const std::string name = JsonFileName(fileName);
    if (!files.Exists(name)) return {};
    if (files.IsTooLarge(name)) {
        SetAside(name, engine::TooLargeReason());
        return {};
    }
    std::string reason;
    std::optional<std::string> text = files.ReadAllText(name, &reason);
    if (!text) {
        if (!files.IsRegularFile(name)) {
            SetAside(name, "is not a regular file");
            return {};
        }
        // Not damaged, only unreadable now: putting it aside would lose the progress in it.
        throw engine::InvalidOperationError("cannot read the saved file '" +
                                            files.FilePath(name).string() + "': " + reason);
    }
    if (engine::IsJsonNestedDeeperThan(*text)) {
        SetAside(name, engine::TooDeepReason());
        return {};
    }
    Json array = Json::parse(*text, nullptr, false);
    if (array.is_discarded() || !array.is_array()) {
        SetAside(name, array.is_discarded() ? "is not valid JSON" : "is not a JSON array");
        return {};
    }
    std::vector<ExclamationPointSaveState> states;
    for (size_t i = 0; i < array.size(); ++i) {
        // Holds the reason for an element that is no string; for a string, ParseState replaces it
        // when it finds a fault.
        std::string problem = "is not a text";
        std::optional<ExclamationPointSaveState> state;
        if (array[i].is_string()) state = ParseState(array[i].get<std::string>(), &problem);
        if (!state) {
            SetAside(name, "holds " + engine::JsonExcerpt(array[i]) + " at index " + std::to_string(i) +
                               ", which " + problem);
            return {};
        }
        states.push_back(*state);
    }
    return states;
}

// ---- saving

template <class E>
void PlayerProgressRepository::SaveToFile(const std::vector<E>& list, std::string_view fileName) {
    // NameOf throws on a value outside the enumeration, and the whole text is built before
    // WriteList is called, so such a value leaves the existing file untouched.
    Json array = Json::array();
    for (E item : list) array.push_back(std::string(NameOf(item)));
    WriteList(JsonFileName(fileName), Compact(array));
}

void PlayerProgressRepository::SaveStructToFile(const std::vector<ExclamationPointSaveState>& list,
                                                std::string_view fileName) {
    Json array = Json::array();
    // Each state goes in as a string, not as an object, so its quotes are escaped in the file:
    // ["{\"triggerCause\":...}"]. InitExclamationPoints relies on this and refuses plain objects.
    for (const ExclamationPointSaveState& state : list) array.push_back(StateText(state));
    WriteList(JsonFileName(fileName), Compact(array));
}

void PlayerProgressRepository::WriteList(const std::string& name, std::string text) {
    // The new text replaces any older one still waiting for this file. If the old entry stayed, a
    // later retry would write the outdated list over the newer one.
    unsavedFiles.erase(name);
    // The journal entry is opened before the write and marked done only when the write succeeds.
    const uint64_t seq = engine::SaveJournal::Begin(name, text);
    if (files.WriteAllText(name, text))
        engine::SaveJournal::Done(seq);
    else
        unsavedFiles.emplace(name, std::move(text));
}

// A list whose write failed is written again with the next change of any value; its error was
// logged when it first failed, and its success is logged by the data folder.
void PlayerProgressRepository::RetryUnsavedFiles() {
    // Erasing returns the next entry, so the iterator is advanced by hand only after another
    // failure, which keeps the text for a later try.
    for (auto it = unsavedFiles.begin(); it != unsavedFiles.end();) {
        if (files.WriteAllText(it->first, it->second))
            it = unsavedFiles.erase(it);
        else
            ++it;
    }
}

// This and the other plain number setters retry waiting lists first, then change the copy in
// memory and the stored value together.
void PlayerProgressRepository::SetCoins(int32_t value) {
    RetryUnsavedFiles();
    coins = value;
    settings.SetInt(COINS_KEY, value);
}

void PlayerProgressRepository::SetLevelId(int32_t value) {
    RetryUnsavedFiles();
    levelId = value;
    settings.SetInt(LEVEL_ID_KEY, value);
}

void PlayerProgressRepository::SetNextLevelLock(int32_t value) {
    RetryUnsavedFiles();
    nextLevelLock = value;
    settings.SetInt(NEXT_LEVEL_LOCK_KEY, value);
}

void PlayerProgressRepository::SetGiftsOpened(int32_t value) {
    RetryUnsavedFiles();
    giftsOpened = value;
    settings.SetInt(GIFTS_OPENED_KEY, value);
}

// The time and switch members cache and store their value themselves, so these setters only add
// the retry.
void PlayerProgressRepository::SetLastHourlyBonusClickTime(int64_t value) {
    RetryUnsavedFiles();
    lastHourlyBonusClickTime.SetValue(value);
}
void PlayerProgressRepository::SetOneDayPushLaunchTime(int64_t value) {
    RetryUnsavedFiles();
    oneDayPushLaunchTime.SetValue(value);
}
void PlayerProgressRepository::SetThreeDaysPushLaunchTime(int64_t value) {
    RetryUnsavedFiles();
    threeDaysPushLaunchTime.SetValue(value);
}
void PlayerProgressRepository::SetSevenDaysPushLaunchTime(int64_t value) {
    RetryUnsavedFiles();
    sevenDaysPushLaunchTime.SetValue(value);
}
void PlayerProgressRepository::SetIsSevenDaysGiftGranted(bool value) {
    RetryUnsavedFiles();
    isSevenDaysGiftGranted.SetValue(value);
}
void PlayerProgressRepository::SetIsSoundEnabled(bool value) {
    RetryUnsavedFiles();
    isSoundEnabled.SetValue(value);
}
void PlayerProgressRepository::SetIsVibrationEnabled(bool value) {
    RetryUnsavedFiles();
    isVibrationEnabled.SetValue(value);
}

std::string PlayerProgressRepository::UserId() const {
    // Read from the store at each call instead of being cached, so it reflects a cleared store
    // immediately.
    return settings.GetString(USER_ID_KEY);
}

void PlayerProgressRepository::SetUserId(std::string_view value) {
    settings.SetString(USER_ID_KEY, value);
}

void PlayerProgressRepository::SetLastUsedHumanSkin(HumanSkin value) {
    RetryUnsavedFiles();
    // The name is stored before the cached value changes. NameOf throws on an unknown value, and
    // in this order neither the store nor the cache has been touched by then.
    settings.SetString(LAST_USED_HUMAN_SKIN_KEY, NameOf(value, "value"));
    lastUsedHumanSkin = value;
}

void PlayerProgressRepository::SetLastUsedLadleSkin(LadleSkin value) {
    RetryUnsavedFiles();
    settings.SetString(LAST_USED_LADLE_SKIN_KEY, NameOf(value, "value"));
    lastUsedLadleSkin = value;
}

void PlayerProgressRepository::SetLastUsedLadleShape(LadleShape value) {
    RetryUnsavedFiles();
    settings.SetString(LAST_USED_LADLE_SHAPE_KEY, NameOf(value, "value"));
    lastUsedLadleShape = value;
}

// ---- items

namespace {

// An asset whose value is no member of its enumeration cannot be saved or loaded back.
void RequireKnown(const Asset& asset) {
    // A kind added to the variant without a branch here does not compile, because the visitor
    // would return void for it. As an example of the range, HumanSkin 11 is ZEK and passes, while
    // 12 is refused.
    bool known = std::visit(
        [](const auto& a) {
            using K = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<K, HumanSkinAsset>) return IsMember(a.humanSkin);
            if constexpr (std::is_same_v<K, LadleSkinAsset>) return IsMember(a.ladleSkin);
            if constexpr (std::is_same_v<K, LadleShapeAsset>) return IsMember(a.ladleShape);
        },
        asset.Variant());
    if (!known) {
        throw engine::ArgumentOutOfRangeError(
            "asset", "an asset of kind " + std::string(NameOf(asset.Type())) +
                         " with the unknown value " + std::to_string(asset.Value()));
    }
}

}  // namespace

void PlayerProgressRepository::PurchaseItem(const Asset& asset) {
    // Must come before the item is appended. An unknown value left in the list would make each
    // later save of that list throw in NameOf.
    RequireKnown(asset);
    RetryUnsavedFiles();
    if (const auto* a = asset.As<HumanSkinAsset>()) {
        // The list in memory grows before the write, so the item counts as owned for this session
        // even if the write fails and its text has to wait in unsavedFiles.
        purchasedHumanSkins.push_back(a->humanSkin);
        SaveToFile(purchasedHumanSkins, PURCHASED_HUMAN_SKINS_FILE_NAME);
    } else if (const auto* b = asset.As<LadleSkinAsset>()) {
        purchasedLadleSkins.push_back(b->ladleSkin);
        SaveToFile(purchasedLadleSkins, PURCHASED_LADLE_SKINS_FILE_NAME);
    } else if (const auto* c = asset.As<LadleShapeAsset>()) {
        purchasedLadleShapes.push_back(c->ladleShape);
        SaveToFile(purchasedLadleShapes, PURCHASED_LADLE_SHAPES_FILE_NAME);
    }
}

// Answers from memory alone. A value outside its enumeration needs no check here: it is simply not
// found.
bool PlayerProgressRepository::IsItemPurchased(const Asset& asset) const {
    if (const auto* a = asset.As<HumanSkinAsset>())
        return Contains(purchasedHumanSkins, a->humanSkin);
    if (const auto* b = asset.As<LadleSkinAsset>())
        return Contains(purchasedLadleSkins, b->ladleSkin);
    if (const auto* c = asset.As<LadleShapeAsset>()) {
        return Contains(purchasedLadleShapes, c->ladleShape);
    }
    return false;
}

void PlayerProgressRepository::SetLastUsed(const Asset& asset) {
    RequireKnown(asset);
    // The asset holds exactly one kind, so just one of these three setters runs. Whether the item
    // is owned is not checked.
    if (const auto* a = asset.As<HumanSkinAsset>()) SetLastUsedHumanSkin(a->humanSkin);
    if (const auto* b = asset.As<LadleSkinAsset>()) SetLastUsedLadleSkin(b->ladleSkin);
    if (const auto* c = asset.As<LadleShapeAsset>()) SetLastUsedLadleShape(c->ladleShape);
}

Asset PlayerProgressRepository::GetLastUsed(ItemType itemType) const {
    // There is no default label, so a compiler can warn when a new ItemType is not handled. The
    // throw after the switch catches numbers cast to the type, such as 3.
    switch (itemType) {
        case ItemType::LADLE_SKIN:
            return LadleSkinAsset{lastUsedLadleSkin};
        case ItemType::HUMAN_SKIN:
            return HumanSkinAsset{lastUsedHumanSkin};
        case ItemType::LADLE_FORM:
            return LadleShapeAsset{lastUsedLadleShape};
    }
    throw engine::ArgumentOutOfRangeError(
        "itemType", "no ItemType has the value " + std::to_string(static_cast<int32_t>(itemType)));
}

// ---- exclamation marks

void PlayerProgressRepository::SaveExclamationPointState(const ExclamationPointSaveState& state) {
    // Checked before the list changes, because the state is saved as plain numbers that would be
    // written without complaint. ParseState would refuse them at the next launch, and the marks of
    // all shapes would be set aside with them.
    if (!IsMember(state.triggerCause) || !IsMember(state.ladleShape)) {
        throw engine::ArgumentOutOfRangeError(
            "state", "trigger cause " + std::to_string(static_cast<int32_t>(state.triggerCause)) +
                         " or ladle shape " +
                         std::to_string(static_cast<int32_t>(state.ladleShape)) +
                         " is no member of its enumeration");
    }
    auto same = std::find_if(exclamationPointSaveStates.begin(), exclamationPointSaveStates.end(),
                             [&](const auto& s) { return s.ladleShape == state.ladleShape; });
    // Removing the old state and appending the new one keeps one entry per shape with the latest
    // last: saving BEAR into BEAR, FOX gives FOX, BEAR. `same` is invalid after the erase and must
    // not be used again.
    if (same != exclamationPointSaveStates.end()) exclamationPointSaveStates.erase(same);
    exclamationPointSaveStates.push_back(state);
    SaveStructToFile(exclamationPointSaveStates, EXCLAMATION_POINTS_FILE_NAME);
}

std::optional<ExclamationPointSaveState> PlayerProgressRepository::GetExclamationPointSaveState(
    LadleShape ladleShape) const {
    // Returns a copy, so changing it has no effect until it is passed to
    // SaveExclamationPointState.
    for (const ExclamationPointSaveState& s : exclamationPointSaveStates) {
        if (s.ladleShape == ladleShape) return s;
    }
    return std::nullopt;
}

// ---- clearing

void PlayerProgressRepository::Clear() {
    // Lists whose writes failed earlier must not come back with their old texts after the clear.
    unsavedFiles.clear();
    settings.DeleteAll();
    purchasedHumanSkins.clear();
    purchasedLadleSkins.clear();
    purchasedLadleShapes.clear();
    exclamationPointSaveStates.clear();
    // The files go as well as the lists in memory, or the next launch would load the old items
    // again.
    for (std::string_view fileName :
         {PURCHASED_HUMAN_SKINS_FILE_NAME, PURCHASED_LADLE_SKINS_FILE_NAME,
          PURCHASED_LADLE_SHAPES_FILE_NAME, EXCLAMATION_POINTS_FILE_NAME}) {
        files.Delete(JsonFileName(fileName));
    }
    // Has to follow DeleteAll, which would otherwise erase the names written here. These calls
    // also reset the cached values that GetLastUsed returns, and their retry finds nothing to
    // write because unsavedFiles is already empty.
    SetLastUsedHumanSkin(HumanSkin::DEFAULT);
    SetLastUsedLadleSkin(LadleSkin::DEFAULT);
    SetLastUsedLadleShape(LadleShape::DEFAULT);
}

}  // namespace pellimo
