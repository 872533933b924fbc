// PlayerProgressRepository: the saved progress itself, in the settings store and four compact
// JSON files of the data folder. Everything is loaded at creation, reads come from memory and
// every change is written through at once.
//
// Saved format:
//   settings (ints)  "COINS_KEY" "LEVEL_ID_KEY" "NEXT_LEVEL_LOCK_KEY" "GIFTS_OPENED_KEY"      0
//   settings (texts) "LAST_USED_HUMAN_SKIN_KEY" "LAST_USED_LADLE_SKIN_KEY"
//                    "LAST_USED_LADLE_SHAPE_KEY": a member name                         "DEFAULT"
//   BoolPref         "IS_SEVEN_DAYS_GIFT_GRANTED" 0, "Sound" 1, "Vibration" 1
//   LongPref         "LAST_HOURLY_BONUS_CLICK_TIME" "ONE_DAY_PUSH_LAUNCH_TIME_KEY"
//                    "THREE_DAYS_PUSH_LAUNCH_TIME_KEY" "SEVEN_DAYS_PUSH_LAUNCH_TIME_KEY"    0
//   settings (text)  "USER_ID_KEY": a GUID, made on the first launch
//   files            "humans_skins.json" "ladle_skins.json" "ladle_shapes.json": member names,
//                    e.g. ["DEFAULT","NINJA"]; missing file = [DEFAULT]
//                    "exclamation_points.json": texts of state objects, e.g.
//                    ["{\"triggerCause\":1,\"triggered\":true,\"ladleShape\":3}"]
//
// Damaged saves never stop the game: a file that does not parse, or names no member, is moved
// aside to "<name>.json.corrupt" and its list starts from its default; a bad settings value (an
// unknown member name, a negative level index, a time that is not a decimal number) reads as
// its default and the default is written back. Each logs one warning; nothing else is lost.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/SettingsStore.h"
#include "storage/BoolPref.h"
#include "storage/IPlayerProgressRepository.h"
#include "storage/LongPref.h"

namespace pellimo {

class PlayerProgressRepository final : public IPlayerProgressRepository {
  public:
    static constexpr std::string_view COINS_KEY = "COINS_KEY";
    static constexpr std::string_view LEVEL_ID_KEY = "LEVEL_ID_KEY";
    static constexpr std::string_view NEXT_LEVEL_LOCK_KEY = "NEXT_LEVEL_LOCK_KEY";
    static constexpr std::string_view GIFTS_OPENED_KEY = "GIFTS_OPENED_KEY";
    static constexpr std::string_view LAST_USED_HUMAN_SKIN_KEY = "LAST_USED_HUMAN_SKIN_KEY";
    static constexpr std::string_view LAST_USED_LADLE_SKIN_KEY = "LAST_USED_LADLE_SKIN_KEY";
    static constexpr std::string_view LAST_USED_LADLE_SHAPE_KEY = "LAST_USED_LADLE_SHAPE_KEY";
    static constexpr std::string_view PURCHASED_HUMAN_SKINS_FILE_NAME = "humans_skins";
    static constexpr std::string_view PURCHASED_LADLE_SKINS_FILE_NAME = "ladle_skins";
    static constexpr std::string_view PURCHASED_LADLE_SHAPES_FILE_NAME = "ladle_shapes";
    static constexpr std::string_view ONE_DAY_PUSH_LAUNCH_TIME_KEY = "ONE_DAY_PUSH_LAUNCH_TIME_KEY";
    static constexpr std::string_view THREE_DAYS_PUSH_LAUNCH_TIME_KEY =
        "THREE_DAYS_PUSH_LAUNCH_TIME_KEY";
    static constexpr std::string_view SEVEN_DAYS_PUSH_LAUNCH_TIME_KEY =
        "SEVEN_DAYS_PUSH_LAUNCH_TIME_KEY";
    static constexpr std::string_view LAST_HOURLY_BONUS_CLICK_TIME = "LAST_HOURLY_BONUS_CLICK_TIME";
    static constexpr std::string_view IS_SEVEN_DAYS_GIFT_GRANTED_KEY = "IS_SEVEN_DAYS_GIFT_GRANTED";
    static constexpr std::string_view IS_SOUND_SETTINGS_ENABLED = "Sound";
    static constexpr std::string_view IS_VIBRATION_SETTINGS_ENABLED = "Vibration";
    static constexpr std::string_view USER_ID_KEY = "USER_ID_KEY";
    static constexpr std::string_view EXCLAMATION_POINTS_FILE_NAME = "exclamation_points";

    // Loads every saved value of `dataFolder` (see above for damaged saves), through `fileSystem`
    // (the disk by default; tests and fuzz targets give one in memory).
    explicit PlayerProgressRepository(const std::filesystem::path& dataFolder,
                                      engine::FileSystem& fileSystem = engine::RealFileSystem());

    // folder + "/" + fileName + ".json".
    std::filesystem::path GetFilePath(std::string_view fileName) const;

    // Writes "USER_ID_KEY".
    void SetUserId(std::string_view value);
    HumanSkin LastUsedHumanSkin() const { return lastUsedHumanSkin; }
    void SetLastUsedHumanSkin(HumanSkin value);
    LadleSkin LastUsedLadleSkin() const { return lastUsedLadleSkin; }
    void SetLastUsedLadleSkin(LadleSkin value);
    LadleShape LastUsedLadleShape() const { return lastUsedLadleShape; }
    void SetLastUsedLadleShape(LadleShape value);

    // The settings store behind the repository (the desktop window settings keep a key there).
    engine::SettingsStore& Settings() { return settings; }

    int32_t Coins() const override { return coins; }
    void SetCoins(int32_t value) override;
    int32_t LevelId() const override { return levelId; }
    void SetLevelId(int32_t value) override;
    int32_t NextLevelLock() const override { return nextLevelLock; }
    void SetNextLevelLock(int32_t value) override;
    int32_t GiftsOpened() const override { return giftsOpened; }
    void SetGiftsOpened(int32_t value) override;
    int64_t LastHourlyBonusClickTime() const override { return lastHourlyBonusClickTime.Value(); }
    void SetLastHourlyBonusClickTime(int64_t value) override;
    int64_t OneDayPushLaunchTime() const override { return oneDayPushLaunchTime.Value(); }
    void SetOneDayPushLaunchTime(int64_t value) override;
    int64_t ThreeDaysPushLaunchTime() const override { return threeDaysPushLaunchTime.Value(); }
    void SetThreeDaysPushLaunchTime(int64_t value) override;
    int64_t SevenDaysPushLaunchTime() const override { return sevenDaysPushLaunchTime.Value(); }
    void SetSevenDaysPushLaunchTime(int64_t value) override;
    bool IsSevenDaysGiftGranted() const override { return isSevenDaysGiftGranted.Value(); }
    void SetIsSevenDaysGiftGranted(bool value) override;
    bool IsSoundEnabled() const override { return isSoundEnabled.Value(); }
    void SetIsSoundEnabled(bool value) override;
    bool IsVibrationEnabled() const override { return isVibrationEnabled.Value(); }
    void SetIsVibrationEnabled(bool value) override;
    std::string UserId() const override;
    const std::vector<HumanSkin>& PurchasedHumansSkins() const override {
        return purchasedHumanSkins;
    }
    const std::vector<LadleSkin>& PurchasedLadleSkins() const override {
        return purchasedLadleSkins;
    }
    const std::vector<LadleShape>& PurchasedLadleShapes() const override {
        return purchasedLadleShapes;
    }
    void PurchaseItem(const Asset& asset) override;
    bool IsItemPurchased(const Asset& asset) const override;
    void SetLastUsed(const Asset& asset) override;
    Asset GetLastUsed(ItemType itemType) const override;
    void SaveExclamationPointState(const ExclamationPointSaveState& state) override;
    std::optional<ExclamationPointSaveState> GetExclamationPointSaveState(
        LadleShape ladleShape) const override;
    void Clear() override;

    // Every saved exclamation state, in the saved order.
    const std::vector<ExclamationPointSaveState>& ExclamationPointSaveStates() const {
        return exclamationPointSaveStates;
    }

  private:
    template <class E>
    E LoadLastUsed(std::string_view key);
    int32_t LoadLevelIndex();
    template <class E>
    std::vector<E> InitPurchasedItems(std::string_view fileName, E defaultItem);
    template <class E>
    void SaveToFile(const std::vector<E>& list, std::string_view fileName);
    std::vector<ExclamationPointSaveState> InitExclamationPoints(std::string_view fileName);
    void SaveStructToFile(const std::vector<ExclamationPointSaveState>& list,
                          std::string_view fileName);
    void SetAside(std::string_view fileName, const std::string& problem);
    void WriteList(const std::string& name, std::string text);
    void RetryUnsavedFiles();

    engine::DataFolder files;
    engine::SettingsStore settings;
    int32_t coins = 0;
    int32_t levelId = 0;
    int32_t nextLevelLock = 0;
    int32_t giftsOpened = 0;
    HumanSkin lastUsedHumanSkin = HumanSkin::DEFAULT;
    LadleSkin lastUsedLadleSkin = LadleSkin::DEFAULT;
    LadleShape lastUsedLadleShape = LadleShape::DEFAULT;
    LongPref lastHourlyBonusClickTime;
    LongPref oneDayPushLaunchTime;
    LongPref threeDaysPushLaunchTime;
    LongPref sevenDaysPushLaunchTime;
    BoolPref isSevenDaysGiftGranted;
    BoolPref isSoundEnabled;
    BoolPref isVibrationEnabled;
    std::vector<HumanSkin> purchasedHumanSkins;
    std::vector<LadleSkin> purchasedLadleSkins;
    std::vector<LadleShape> purchasedLadleShapes;
    std::vector<ExclamationPointSaveState> exclamationPointSaveStates;
    std::map<std::string, std::string> unsavedFiles;  // file name -> text not yet on disk
};

}  // namespace pellimo
