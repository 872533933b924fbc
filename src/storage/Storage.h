// Storage: the one progress object every component is wired with. It forwards each operation to
// the repository it creates when enabled; nothing else in the game touches saved data.
//
// The program enables the run's storage once at start-up on the player's data folder:
//     Storage::Shared().Enable(engine::ResolveDataFolder(options.dataDir));
// Tests make their own Storage on a temporary folder (or with a fake repository) and drop it, or
// call Shared().Disable() to reset the shared one.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/FileSystem.h"
#include "storage/IPlayerProgressRepository.h"

namespace pellimo {

class Storage final : public IPlayerProgressRepository {
  public:
    Storage() = default;
    // A storage already enabled on `repository` (tests pass a fake).
    explicit Storage(std::unique_ptr<IPlayerProgressRepository> repository);
    ~Storage() override;
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // The storage of this run, shared by the whole program.
    static Storage& Shared();

    // Creates a PlayerProgressRepository on `dataFolder`, which loads every saved value at once
    // (a damaged save is set aside with a warning, never an error). Enabling again replaces it.
    // Files go through `fileSystem` (the disk by default).
    void Enable(const std::filesystem::path& dataFolder,
                engine::FileSystem& fileSystem = engine::RealFileSystem());
    // Drops the repository; operations then fail with InvalidOperationError until enabled again.
    void Disable();
    bool IsEnabled() const { return repository_ != nullptr; }
    // The repository doing the work; an InvalidOperationError when not enabled.
    IPlayerProgressRepository& Repository() const;

    // Erases all progress (same as Clear()); the shop's developer shortcut.
    void DeleteAllSaves();

    int32_t Coins() const override;
    void SetCoins(int32_t value) override;
    int32_t LevelId() const override;
    void SetLevelId(int32_t value) override;
    int32_t NextLevelLock() const override;
    void SetNextLevelLock(int32_t value) override;
    int32_t GiftsOpened() const override;
    void SetGiftsOpened(int32_t value) override;
    int64_t LastHourlyBonusClickTime() const override;
    void SetLastHourlyBonusClickTime(int64_t value) override;
    int64_t OneDayPushLaunchTime() const override;
    void SetOneDayPushLaunchTime(int64_t value) override;
    int64_t ThreeDaysPushLaunchTime() const override;
    void SetThreeDaysPushLaunchTime(int64_t value) override;
    int64_t SevenDaysPushLaunchTime() const override;
    void SetSevenDaysPushLaunchTime(int64_t value) override;
    bool IsSevenDaysGiftGranted() const override;
    void SetIsSevenDaysGiftGranted(bool value) override;
    bool IsSoundEnabled() const override;
    void SetIsSoundEnabled(bool value) override;
    bool IsVibrationEnabled() const override;
    void SetIsVibrationEnabled(bool value) override;
    std::string UserId() const override;
    const std::vector<HumanSkin>& PurchasedHumansSkins() const override;
    const std::vector<LadleSkin>& PurchasedLadleSkins() const override;
    const std::vector<LadleShape>& PurchasedLadleShapes() const override;
    void PurchaseItem(const Asset& asset) override;
    bool IsItemPurchased(const Asset& asset) const override;
    void SetLastUsed(const Asset& asset) override;
    Asset GetLastUsed(ItemType itemType) const override;
    void SaveExclamationPointState(const ExclamationPointSaveState& state) override;
    std::optional<ExclamationPointSaveState> GetExclamationPointSaveState(
        LadleShape ladleShape) const override;
    void Clear() override;

  private:
    std::unique_ptr<IPlayerProgressRepository> repository_;
};

}  // namespace pellimo
