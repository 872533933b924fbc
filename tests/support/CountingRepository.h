// A repository that forwards to another and counts every write, to show what an operation stores.
#pragma once

#include <memory>

#include "storage/IPlayerProgressRepository.h"

namespace testing_support {

// Wraps a progress repository so that a test can tell how many writes an operation makes. Getters
// and queries go straight to the inner repository and leave the count alone, while each mutating
// call adds one and is then forwarded. Calls are counted, not changes, so storing the same value
// twice counts two. The count lives in an int of the caller's, which stays readable after the
// wrapper has been handed over or destroyed.
class CountingRepository final : public pellimo::IPlayerProgressRepository {
  public:
    // Takes ownership of `inner` and borrows `writes`; neither may be null, and the int must
    // outlive the last write. The count is not zeroed here, so it goes on from the caller's value,
    // and a test may reset it between two steps.
    explicit CountingRepository(std::unique_ptr<pellimo::IPlayerProgressRepository> inner,
                                int* writes)
        : inner_(std::move(inner)), writes_(writes) {}

    int32_t Coins() const override { return inner_->Coins(); }
    // The comma operator finishes the increment before the forwarded call starts, so a write that
    // throws inside the inner repository has still been counted. The other mutating methods follow
    // the same order.
    void SetCoins(int32_t v) override { ++*writes_, inner_->SetCoins(v); }
    int32_t LevelId() const override { return inner_->LevelId(); }
    void SetLevelId(int32_t v) override { ++*writes_, inner_->SetLevelId(v); }
    int32_t NextLevelLock() const override { return inner_->NextLevelLock(); }
    void SetNextLevelLock(int32_t v) override { ++*writes_, inner_->SetNextLevelLock(v); }
    int32_t GiftsOpened() const override { return inner_->GiftsOpened(); }
    void SetGiftsOpened(int32_t v) override { ++*writes_, inner_->SetGiftsOpened(v); }
    int64_t LastHourlyBonusClickTime() const override { return inner_->LastHourlyBonusClickTime(); }
    void SetLastHourlyBonusClickTime(int64_t v) override {
        ++*writes_, inner_->SetLastHourlyBonusClickTime(v);
    }
    int64_t OneDayPushLaunchTime() const override { return inner_->OneDayPushLaunchTime(); }
    void SetOneDayPushLaunchTime(int64_t v) override {
        ++*writes_, inner_->SetOneDayPushLaunchTime(v);
    }
    int64_t ThreeDaysPushLaunchTime() const override { return inner_->ThreeDaysPushLaunchTime(); }
    void SetThreeDaysPushLaunchTime(int64_t v) override {
        ++*writes_, inner_->SetThreeDaysPushLaunchTime(v);
    }
    int64_t SevenDaysPushLaunchTime() const override { return inner_->SevenDaysPushLaunchTime(); }
    void SetSevenDaysPushLaunchTime(int64_t v) override {
        ++*writes_, inner_->SetSevenDaysPushLaunchTime(v);
    }
    bool IsSevenDaysGiftGranted() const override { return inner_->IsSevenDaysGiftGranted(); }
    void SetIsSevenDaysGiftGranted(bool v) override {
        ++*writes_, inner_->SetIsSevenDaysGiftGranted(v);
    }
    bool IsSoundEnabled() const override { return inner_->IsSoundEnabled(); }
    void SetIsSoundEnabled(bool v) override { ++*writes_, inner_->SetIsSoundEnabled(v); }
    bool IsVibrationEnabled() const override { return inner_->IsVibrationEnabled(); }
    void SetIsVibrationEnabled(bool v) override { ++*writes_, inner_->SetIsVibrationEnabled(v); }
    std::string UserId() const override { return inner_->UserId(); }
    // Hands out the inner repository's own reference without a copy, so it stays valid no longer
    // than the inner one keeps it.
    const std::vector<pellimo::HumanSkin>& PurchasedHumansSkins() const override {
        return inner_->PurchasedHumansSkins();
    }
    const std::vector<pellimo::LadleSkin>& PurchasedLadleSkins() const override {
        return inner_->PurchasedLadleSkins();
    }
    const std::vector<pellimo::LadleShape>& PurchasedLadleShapes() const override {
        return inner_->PurchasedLadleShapes();
    }
    // One purchase adds exactly one, however much the inner repository stores for it, because its
    // internal calls do not come back through this wrapper. SetCoins followed by PurchaseItem
    // takes the count from 0 to 2.
    void PurchaseItem(const pellimo::Asset& a) override { ++*writes_, inner_->PurchaseItem(a); }
    bool IsItemPurchased(const pellimo::Asset& a) const override {
        return inner_->IsItemPurchased(a);
    }
    void SetLastUsed(const pellimo::Asset& a) override { ++*writes_, inner_->SetLastUsed(a); }
    pellimo::Asset GetLastUsed(pellimo::ItemType t) const override {
        return inner_->GetLastUsed(t);
    }
    void SaveExclamationPointState(const pellimo::ExclamationPointSaveState& s) override {
        ++*writes_, inner_->SaveExclamationPointState(s);
    }
    std::optional<pellimo::ExclamationPointSaveState> GetExclamationPointSaveState(
        pellimo::LadleShape shape) const override {
        return inner_->GetExclamationPointSaveState(shape);
    }
    // Clearing is a write like the others and does not reset the count: three setters and then
    // Clear give 4.
    void Clear() override { ++*writes_, inner_->Clear(); }

  private:
    std::unique_ptr<pellimo::IPlayerProgressRepository> inner_;
    int* writes_;
};

}  // namespace testing_support
