// Storage: forwards every operation to the repository made when the storage is enabled.
#include "storage/Storage.h"

#include "engine/core/Errors.h"
#include "storage/PlayerProgressRepository.h"

namespace pellimo {

// Takes ownership of the repository, so a storage built this way counts as enabled without a call
// to Enable. A null pointer leaves it in the same state as the default constructor: every
// forwarded operation throws.
Storage::Storage(std::unique_ptr<IPlayerProgressRepository> repository)
    : repository_(std::move(repository)) {}

Storage::~Storage() = default;

Storage& Storage::Shared() {
    // Constructed on the first call, with initialization that C++ makes thread-safe, and destroyed
    // at program exit. It starts without a repository, so reaching the shared storage is not
    // enough: Enable has to run before the first read or write.
    static Storage shared;
    return shared;
}

void Storage::Enable(const std::filesystem::path& dataFolder, engine::FileSystem& fileSystem) {
    // Drop the old repository first: two repositories on one folder would fight over its files.
    repository_.reset();
    // If this construction throws, the old repository is already gone and the storage stays
    // disabled rather than falling back to the earlier folder.
    repository_ = std::make_unique<PlayerProgressRepository>(dataFolder, fileSystem);
}

void Storage::Disable() {
    // Resetting an empty pointer does nothing, so disabling twice is harmless. A reference
    // obtained earlier from Repository() dangles after this.
    repository_.reset();
}

IPlayerProgressRepository& Storage::Repository() const {
    // The single gate for all forwarded operations: a disabled storage throws instead of answering
    // with a default such as 0 coins, which a caller could mistake for real progress. The method
    // is const yet returns a mutable repository, because constness of the unique_ptr does not
    // extend to the object it owns.
    if (!repository_) throw engine::InvalidOperationError("Storage is not enabled");
    return *repository_;
}

void Storage::DeleteAllSaves() {
    // Only the saved values are cleared; the repository stays in place, so the storage remains
    // enabled and usable afterwards.
    Repository().Clear();
}

int32_t Storage::Coins() const {
    return Repository().Coins();
}
void Storage::SetCoins(int32_t value) {
    Repository().SetCoins(value);
}
int32_t Storage::LevelId() const {
    return Repository().LevelId();
}
void Storage::SetLevelId(int32_t value) {
    Repository().SetLevelId(value);
}
int32_t Storage::NextLevelLock() const {
    return Repository().NextLevelLock();
}
void Storage::SetNextLevelLock(int32_t value) {
    Repository().SetNextLevelLock(value);
}
int32_t Storage::GiftsOpened() const {
    return Repository().GiftsOpened();
}
void Storage::SetGiftsOpened(int32_t value) {
    Repository().SetGiftsOpened(value);
}
int64_t Storage::LastHourlyBonusClickTime() const {
    return Repository().LastHourlyBonusClickTime();
}
void Storage::SetLastHourlyBonusClickTime(int64_t value) {
    Repository().SetLastHourlyBonusClickTime(value);
}
int64_t Storage::OneDayPushLaunchTime() const {
    return Repository().OneDayPushLaunchTime();
}
void Storage::SetOneDayPushLaunchTime(int64_t value) {
    Repository().SetOneDayPushLaunchTime(value);
}
int64_t Storage::ThreeDaysPushLaunchTime() const {
    return Repository().ThreeDaysPushLaunchTime();
}
void Storage::SetThreeDaysPushLaunchTime(int64_t value) {
    Repository().SetThreeDaysPushLaunchTime(value);
}
int64_t Storage::SevenDaysPushLaunchTime() const {
    return Repository().SevenDaysPushLaunchTime();
}
void Storage::SetSevenDaysPushLaunchTime(int64_t value) {
    Repository().SetSevenDaysPushLaunchTime(value);
}
bool Storage::IsSevenDaysGiftGranted() const {
    return Repository().IsSevenDaysGiftGranted();
}
void Storage::SetIsSevenDaysGiftGranted(bool value) {
    Repository().SetIsSevenDaysGiftGranted(value);
}
bool Storage::IsSoundEnabled() const {
    return Repository().IsSoundEnabled();
}
void Storage::SetIsSoundEnabled(bool value) {
    Repository().SetIsSoundEnabled(value);
}
bool Storage::IsVibrationEnabled() const {
    return Repository().IsVibrationEnabled();
}
void Storage::SetIsVibrationEnabled(bool value) {
    Repository().SetIsVibrationEnabled(value);
}
std::string Storage::UserId() const {
    return Repository().UserId();
}
const std::vector<HumanSkin>& Storage::PurchasedHumansSkins() const {
    // Hands on the repository's own reference without copying the list. Callers should not keep it
    // across Enable or Disable, since both destroy the repository it came from.
    return Repository().PurchasedHumansSkins();
}
const std::vector<LadleSkin>& Storage::PurchasedLadleSkins() const {
    return Repository().PurchasedLadleSkins();
}
const std::vector<LadleShape>& Storage::PurchasedLadleShapes() const {
    return Repository().PurchasedLadleShapes();
}
void Storage::PurchaseItem(const Asset& asset) {
    Repository().PurchaseItem(asset);
}
bool Storage::IsItemPurchased(const Asset& asset) const {
    return Repository().IsItemPurchased(asset);
}
void Storage::SetLastUsed(const Asset& asset) {
    Repository().SetLastUsed(asset);
}
Asset Storage::GetLastUsed(ItemType itemType) const {
    return Repository().GetLastUsed(itemType);
}
void Storage::SaveExclamationPointState(const ExclamationPointSaveState& state) {
    Repository().SaveExclamationPointState(state);
}
std::optional<ExclamationPointSaveState> Storage::GetExclamationPointSaveState(
    LadleShape ladleShape) const {
    // An empty optional passes through unchanged and is distinct from a disabled storage, which
    // throws before the lookup starts.
    return Repository().GetExclamationPointSaveState(ladleShape);
}
void Storage::Clear() {
    Repository().Clear();
}

}  // namespace pellimo
