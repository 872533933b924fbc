// IPlayerProgressRepository: everything about the player that survives a restart, as the game
// reads and changes it. Every change is saved at once. Levels are counted from 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/Asset.h"
#include "storage/ExclamationPointSaveState.h"
#include "storage/HumanSkin.h"
#include "storage/ItemType.h"
#include "storage/LadleShape.h"
#include "storage/LadleSkin.h"

namespace pellimo {

class IPlayerProgressRepository {
  public:
    virtual ~IPlayerProgressRepository() = default;

    // Coin balance.
    virtual int32_t Coins() const = 0;
    virtual void SetCoins(int32_t value) = 0;
    // Level index, from 0 (the level shown to the player is the index + 1).
    virtual int32_t LevelId() const = 0;
    virtual void SetLevelId(int32_t value) = 0;
    // Lowest unlock level of the shop items not yet reached.
    virtual int32_t NextLevelLock() const = 0;
    virtual void SetNextLevelLock(int32_t value) = 0;
    // Gifts drawn so far.
    virtual int32_t GiftsOpened() const = 0;
    virtual void SetGiftsOpened(int32_t value) = 0;

    // Times in Unix seconds (UTC); 0 means never / none scheduled.
    virtual int64_t LastHourlyBonusClickTime() const = 0;
    virtual void SetLastHourlyBonusClickTime(int64_t value) = 0;
    virtual int64_t OneDayPushLaunchTime() const = 0;
    virtual void SetOneDayPushLaunchTime(int64_t value) = 0;
    virtual int64_t ThreeDaysPushLaunchTime() const = 0;
    virtual void SetThreeDaysPushLaunchTime(int64_t value) = 0;
    virtual int64_t SevenDaysPushLaunchTime() const = 0;
    virtual void SetSevenDaysPushLaunchTime(int64_t value) = 0;

    // Switches.
    virtual bool IsSevenDaysGiftGranted() const = 0;
    virtual void SetIsSevenDaysGiftGranted(bool value) = 0;
    virtual bool IsSoundEnabled() const = 0;
    virtual void SetIsSoundEnabled(bool value) = 0;
    virtual bool IsVibrationEnabled() const = 0;
    virtual void SetIsVibrationEnabled(bool value) = 0;

    // The player's random identifier (lowercase 8-4-4-4-12 GUID); empty after Clear().
    virtual std::string UserId() const = 0;

    // Owned items in the order they were bought. These are the repository's own lists: read them,
    // never change them; additions go through PurchaseItem, which also saves.
    virtual const std::vector<HumanSkin>& PurchasedHumansSkins() const = 0;
    virtual const std::vector<LadleSkin>& PurchasedLadleSkins() const = 0;
    virtual const std::vector<LadleShape>& PurchasedLadleShapes() const = 0;

    // Appends the item to its kind's list (again, if already owned) and saves that list.
    virtual void PurchaseItem(const Asset& asset) = 0;
    virtual bool IsItemPurchased(const Asset& asset) const = 0;
    // The item in use for its kind.
    virtual void SetLastUsed(const Asset& asset) = 0;
    virtual Asset GetLastUsed(ItemType itemType) const = 0;

    // Keeps one state per ladle shape, the latest saved last.
    virtual void SaveExclamationPointState(const ExclamationPointSaveState& state) = 0;
    virtual std::optional<ExclamationPointSaveState> GetExclamationPointSaveState(
        LadleShape ladleShape) const = 0;

    // Erases all progress: the whole settings store and the saved lists.
    virtual void Clear() = 0;
};

}  // namespace pellimo
