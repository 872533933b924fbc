// LevelController: the bonus-level countdown with its continues, the level's coin bonus and its
// crediting, the level complete record and the gift progress.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/LevelController.h"

namespace pellimo {
namespace {

// Coins are 32-bit: a product or sum beyond the range stops at its end instead of wrapping.
int32_t Saturate(double value) {
    if (!(value == value)) return 0;
    return static_cast<int32_t>(
        std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                   static_cast<double>(std::numeric_limits<int32_t>::max())));
}

int32_t FloorProduct(int32_t count, float multiplier) {
    return Saturate(std::floor(static_cast<double>(static_cast<float>(count) * multiplier)));
}

const GiftConfig& Gifts(const LevelControllerSetup& setup) {
    static const GiftConfig defaults;
    return setup.giftConfig ? *setup.giftConfig : defaults;
}

}  // namespace

float LevelController::GetCurrentLevelBonusTime() const {
    return CurrentLevel().mainTime;
}

void LevelController::StartBonusLevel() {
    isBonusLevelStarted_ = true;
    bonusLevelTimerType_ = BonusLevelTimerType::MAIN;
    clock_.Reset(CurrentLevel().mainTime);
    clock_.Unpause();
}

float LevelController::ContinueBonusLevel() {
    const float seconds = CurrentLevel().additionalTime;
    bonusLevelTimerType_ = BonusLevelTimerType::ADDITIONAL;
    currentAdsWatchTimes_ += 1;
    clock_.Reset(seconds);
    clock_.Unpause();
    return seconds;
}

bool LevelController::ShouldShowContinueButton() const {
    return currentAdsWatchTimes_ < CurrentLevel().maxAdsWatchTimes;
}

int32_t LevelController::GetCoinBonusCount() const {
    const Level& level = CurrentLevel();
    if (level.coinsBonus) return level.coinsBonus->GetCoinBonus();
    return setup_.defaultCoinBonus ? setup_.defaultCoinBonus->GetCoinBonus() : 0;
}

// The bonus offered for this completion, drawn the first time it is asked for.
int32_t LevelController::LevelBonusForOffer() {
    if (!offeredCoinBonus_) offeredCoinBonus_ = GetCoinBonusCount();
    return *offeredCoinBonus_;
}

int32_t LevelController::GetBonusToReceive(float multiplier) {
    if (IsBonusLevel()) return 0;
    if (Gifts(setup_).shouldUseLevelBonus) return FloorProduct(LevelBonusForOffer(), multiplier);
    return FloorProduct(currentLevelCoinsCount_, multiplier);
}

int32_t LevelController::FlushLevelBonus(float multiplier) {
    const int32_t base = Gifts(setup_).shouldUseLevelBonus ? currentLevelCoinsCount_ : 0;
    const int32_t bonus = GetBonusToReceive(multiplier);
    SetTotalCoinsCount(Saturate(static_cast<double>(TotalCoinsCount()) + base + bonus));
    currentLevelCoinsCount_ = 0;
    offeredCoinBonus_.reset();
    return bonus;
}

LevelCompleteState LevelController::GetLevelCompleteState() {
    offeredCoinBonus_.reset();  // a new completion draws its own offer
    const int32_t bonus =
        Gifts(setup_).shouldUseLevelBonus ? LevelBonusForOffer() : currentLevelCoinsCount_;
    if (setup_.analyticsManager) {
        setup_.analyticsManager->LogLevelCompleteScreenOpen(
            currentLevelCoinsCount_,
            Saturate(static_cast<double>(TotalCoinsCount()) + currentLevelCoinsCount_),
            CurrentLevelId() + 1, CurrentLevel().levelId);
    }
    return LevelCompleteState{LevelCompleteState::Initial{
        GiftProgressState{giftProgress_ + 1, true}, bonus, CurrentLevelId() + 1}};
}

void LevelController::CycleGiftCount() {
    const int32_t amount =
        std::max(Gifts(setup_).levelsAmountToGetGift, 1);  // content keeps it >= 1
    giftProgress_ %= amount;
}

}  // namespace pellimo
