// GameController: the flows after a level ends. Result screens, rewarded advertisements, gifts,
// the hourly bonus, skipping, and the fade with which one level gives way to the next.
#include <string>

#include "engine/core/Errors.h"
#include "game/GameController.h"
#include "game/LevelController.h"

namespace pellimo {
namespace {

template <class E>
bool Known(E value) {
    return IsMember(value);
}

// The gift's kind and value name something the game has.
bool IsKnownGift(const Gift& gift) {
    if (gift.value.valueless_by_exception()) return false;
    // An amount of 0 passes and -1 is refused, because ApplyGift adds the amount to the stored
    // coins without a check of its own.
    if (const auto* c = gift.As<Gift::Coins>()) return c->amount >= 0;
    if (const auto* h = gift.As<Gift::HumanSkin>()) return Known(h->humanSkin);
    if (const auto* l = gift.As<Gift::LadleSkin>()) return Known(l->ladleSkin);
    if (const auto* s = gift.As<Gift::LadleShape>()) return Known(s->ladleShape);
    // The four alternatives are handled above, so a kind added to Gift::Variant is refused by
    // ShowGetRewardScreen until it gets a line here.
    return false;
}

}  // namespace

// Both callbacks may stay uncalled, so a caller must not change state that only a callback would
// undo. The skip button, which pauses first, therefore asks for readiness beforehand.
void GameController::ShowRewarded(std::function<void()> onEnd, std::function<void()> onSkipped) {
    // No advertisement network: as an advertisement that is not ready, nothing is called.
    if (setup_.ads) setup_.ads->ShowRewardedAd(std::move(onEnd), std::move(onSkipped));
}

// ---- ending a level ----

void GameController::EndedLevel() {
    // Only the covering fade starts here. OnFadeOut then switches levels behind it,
    // SwitchToNextLevel uncovers the new one, and OnFadeIn resumes play.
    if (setup_.screens) setup_.screens->Fade(true);
}

void GameController::OnFadeOut() {
    SwitchToNextLevel();
}

void GameController::SwitchToNextLevel() {
    LevelController* levels = Levels();
    if (setup_.ladle) setup_.ladle->DestroyAllHumansInLadle();
    pendingResult_.reset();
    if (levels) {
        // Chosen before StartNextLevel, which raises its request at once: IsNextLevelBonus counts
        // from the stored level, so after the change it would look one level too far.
        const UiState next = levels->IsNextLevelBonus()
                                 ? UiState{UiState::BonusLevelStart{}}
                                 : UiState{UiState::GameStart{false, LevelNumber() + 1, false}};
        levels->StartNextLevel(next, false);
    }
    // A skip was already paid for with a rewarded advertisement, and the first completion after
    // launch shows none; in that second case OnFadeIn plays the bonus bursts. Both flags must
    // survive until OnFadeIn, which clears them.
    if (!isSkipped_ && !isFirstLevelCompleteAfterLaunch_) {
        // No network: as an interstitial that is not ready, its completion runs at once.
        if (setup_.ads)
            setup_.ads->ShowInterstitialAd([this] { PlayStartBonusLevelEffectsIfNeed(); });
        else
            PlayStartBonusLevelEffectsIfNeed();
    }
    if (setup_.shop) setup_.shop->UpdateState();
    if (setup_.screens) setup_.screens->Fade(false);
}

void GameController::OnFadeIn() {
    SetState(GameState::PLAY);
    if (isFirstLevelCompleteAfterLaunch_) PlayStartBonusLevelEffectsIfNeed();
    isFirstLevelCompleteAfterLaunch_ = false;
    isSkipped_ = false;
}

// IsBonusLevel looks at the current level, so this belongs after the change to the new level; on a
// common level it does nothing.
void GameController::PlayStartBonusLevelEffectsIfNeed() {
    LevelController* levels = Levels();
    if (!levels || !levels->IsBonusLevel()) return;
    if (setup_.sounds) setup_.sounds->PlayBonusLevelLadleBurst();
    if (setup_.ladle) setup_.ladle->PlayBonusLevelStartBurst();
    if (setup_.screens) setup_.screens->PlayBonusLevelStartBurst();
}

// ---- level complete ----

void GameController::OnCompleteScreenGiftProgressAnimationEnd(int32_t currentProgressLevel) {
    // With the default of 3 levels per gift, progress 1 or 2 goes on to the level complete screen
    // and 3 opens the gift preview. The test is for equality, so only exactly the full bar counts.
    if (currentProgressLevel == Gifts().levelsAmountToGetGift) {
        if (setup_.sounds) setup_.sounds->PlayOpenGiftPreviewScreen();
        ShowState(UiState{UiState::GiftPreview{}});
    } else {
        ShowState(UiState{UiState::LevelComplete{
            LevelCompleteState{LevelCompleteState::ProgressAnimationEnd{}}}});
    }
}

void GameController::OnCompleteScreenClaimBonusClick() {
    LevelController* levels = Levels();
    if (!levels) return;
    // These figures are for the log: with 20 coins earned and a bonus of 40 it records 60 and 20.
    // The claim itself waits until the advertisement was watched to its end.
    const int32_t earned = levels->CurrentLevelCoinsCount();
    const int32_t bonus = levels->GetBonusToReceive(Gifts().levelCoinsCollectedMultiplier);
    if (setup_.analytics)
        setup_.analytics->LogClaimX3ButtonClick(LevelNumber(), earned + bonus, earned);
    ShowRewarded([this] { OnClaimX3BonusRewardAdsEnd(); });
}

void GameController::OnClaimX3BonusRewardAdsEnd() {
    LevelController* levels = Levels();
    if (!levels) return;
    // The flush comes before TotalCoinsCount is read, so the counter slides to a total taken after
    // the claim; the returned amount goes to the screen's claim state.
    const int32_t amount = levels->FlushLevelBonus(Gifts().levelCoinsCollectedMultiplier);
    if (setup_.screens) {
        setup_.screens->SetCoinsWithAnimation(levels->TotalCoinsCount());
        setup_.screens->ResetLevelCompleteBonusAmount();
    }
    ShowState(UiState{
        UiState::LevelComplete{LevelCompleteState{LevelCompleteState::LevelBonusClaim{amount}}}});
}

void GameController::OnCompleteScreenContinueButtonClick() {
    LevelController* levels = Levels();
    if (!levels) return;
    // Multiplier 1 takes the coins without the advertisement's increase. The level is left later,
    // when OnCoinsSlidingAnimationEnd starts the fade.
    levels->FlushLevelBonus(1.0f);
    if (setup_.screens) {
        setup_.screens->SetCoinsWithAnimation(levels->TotalCoinsCount());
        setup_.screens->ResetLevelCompleteBonusAmount();
    }
    ShowState(UiState{UiState::LevelComplete{LevelCompleteState{LevelCompleteState::NoButtons{}}}});
}

void GameController::OnCoinsOnWinScreenCharged() {
    Vibrate("Vibration_CoinsOnWinScreen");
    if (setup_.sounds) setup_.sounds->PlayAddCoinLevelCompleteScreen();
}

void GameController::OnCoinsSlidingAnimationEnd() {
    EndedLevel();
}

// ---- gifts ----

void GameController::OnGiftPreviewScreenOpenGiftButtonClick() {
    // No gift is passed, so ShowGetRewardScreen draws one only after the advertisement was
    // watched; a skipped one leaves the preview up and no gift drawn.
    ShowRewarded(
        [this] { ShowGetRewardScreen(GetRewardReturnScreen::LEVEL_COMPLETE, std::nullopt); });
}

void GameController::OnGiftPreviewScreenContinueButtonClick() {
    ReturnToLevelCompleteScreen();
}

void GameController::ReturnToLevelCompleteScreen() {
    ShowState(UiState{UiState::LevelComplete{LevelCompleteState{LevelCompleteState::GiftClaim{}}}});
}

void GameController::ShowGetRewardScreen(GetRewardReturnScreen returnScreen,
                                         std::optional<Gift> reward, const char* source) {
    // GetGift draws and records a gift, so it is asked only when the caller brought none.
    if (!reward && setup_.gifts) reward = setup_.gifts->GetGift();
    // Checked before anything changes: a refused gift leaves every screen and value as it was.
    if (!reward) throw engine::ArgumentOutOfRangeError("gift", "no gift to show");
    if (!IsKnownGift(*reward))
        throw engine::ArgumentOutOfRangeError("gift", "a gift of no known kind or value");
    if (setup_.screens) setup_.screens->SetGetRewardReturn(returnScreen);
    Vibrate("Vibration_GiftOpen");
    // Coins are credited here, while an item is already bought and in use and only needs its asset
    // loaded.
    if (const auto* coins = reward->As<Gift::Coins>()) {
        ApplyGift(*coins);
    } else if (const auto* human = reward->As<Gift::HumanSkin>()) {
        if (setup_.giftItems) setup_.giftItems->LoadHumanSkinAsset(human->humanSkin);
    } else if (const auto* shape = reward->As<Gift::LadleShape>()) {
        if (setup_.giftItems) setup_.giftItems->LoadLadleShapeAsset(shape->ladleShape);
    } else if (const auto* skin = reward->As<Gift::LadleSkin>()) {
        if (setup_.giftItems) setup_.giftItems->LoadLadleSkinsAssets(skin->ladleSkin);
    }
    giftsShown_.push_back({source, *reward});
    // Set before the screen is shown, so that OnGetRewardScreenTouch accepts its first touch.
    rewardScreenUp_ = true;
    ShowState(UiState{UiState::GetReward{*reward}});
}

void GameController::ApplyGift(const Gift::Coins& coins) {
    // Stored first, because the counter shows stored plus level coins: 100 stored, a gift of 500
    // and 7 from the level give 607.
    SetStoredCoins(StoredCoins() + coins.amount);
    if (setup_.screens) setup_.screens->SetCoins(StoredCoins() + LevelCoins(), false, std::nullopt);
    if (setup_.shop) setup_.shop->UpdateState();
}

void GameController::OnGetRewardScreenTouch() {
    // One touch per reward screen: a second one would take the player to the level complete
    // screen from wherever the first one led.
    if (!rewardScreenUp_) return;
    rewardScreenUp_ = false;
    const GetRewardReturnScreen back =
        setup_.screens ? setup_.screens->GetRewardReturn() : GetRewardReturnScreen::LEVEL_COMPLETE;
    if (back == GetRewardReturnScreen::GAME_START) {
        if (heldFirstState_) {
            // The launch reward covered the level's first state: show it now.
            const UiState held = *heldFirstState_;
            heldFirstState_.reset();
            ShowState(held);
        } else {
            // Without a held state the start screen returns with the current level's number, since
            // no level was finished on this path.
            ShowState(UiState{UiState::GameStart{false, LevelNumber(), false}});
        }
        SetState(GameState::PLAY);
    } else {
        ReturnToLevelCompleteScreen();
    }
    holdFirstStateForReward_ = false;
    if (setup_.screens) setup_.screens->SetGetRewardReturn(GetRewardReturnScreen::LEVEL_COMPLETE);
}

void GameController::OnAdsButtonClick() {
    if (setup_.analytics) setup_.analytics->LogHourlyBonusButtonClick(LevelNumber());
    // ShowGetRewardScreen throws when there is no gift to show, so the cooldown starts only once a
    // gift is really up.
    ShowRewarded([this] {
        ShowGetRewardScreen(GetRewardReturnScreen::GAME_START, std::nullopt, "hourly");
        if (setup_.screens) setup_.screens->OnHourlyBonusReceived();
    });
}

// ---- level failed ----

void GameController::OnLevelFailedScreenContinueButtonClick() {
    ShowRewarded([this] { OnRestartWaveAdsEnd(); });
}

void GameController::OnRestartWaveAdsEnd() {
    pendingResult_.reset();
    if (LevelController* levels = Levels()) levels->RestartWave();
    SetState(GameState::PLAY);
}

void GameController::OnLevelFailedScreenRestartButtonClick() {
    pendingResult_.reset();
    SetState(GameState::PLAY);
    if (LevelController* levels = Levels()) levels->RestartLevel();
}

// ---- bonus level end ----

void GameController::OnBonusLevelTimeOver() {
    LevelController* levels = Levels();
    if (!levels) return;
    // Paused before the end screen opens; ContinueBonusLevel or, by way of the fade, OnFadeIn puts
    // the state back to PLAY.
    SetState(GameState::PAUSE);
    if (setup_.analytics)
        setup_.analytics->LogBonusLevelEndScreenOpen(LevelCoins(), StoredCoins(), LevelNumber());
    ShowState(UiState{UiState::BonusLevelEnd{levels->ShouldShowContinueButton(), LevelCoins()}});
}

void GameController::OnBonusLevelEndScreenContinueButtonClick() {
    if (setup_.analytics)
        setup_.analytics->LogBonusLevelContinueButtonClick(LevelCoins(), StoredCoins(),
                                                           LevelNumber());
    ShowRewarded([this] { ContinueBonusLevel(); });
}

void GameController::ContinueBonusLevel() {
    LevelController* levels = Levels();
    if (!levels) return;
    SetState(GameState::PLAY);
    const float seconds = levels->ContinueBonusLevel();
    ShowState(UiState{UiState::BonusLevel{seconds}});
}

void GameController::OnBonusLevelEndScreenNextLevelButtonClick() {
    LevelController* levels = Levels();
    if (!levels) return;
    // The number is read before the level changes, so finishing level 9 shows 10 here; the change
    // itself waits for the fade begun by EndedLevel.
    ShowState(UiState{UiState::CommonLevel{WaveLabelState::NONE, LevelNumber() + 1}});
    levels->FlushLevelBonus(1.0f);
    if (setup_.screens) setup_.screens->SetCoins(levels->TotalCoinsCount(), false, std::nullopt);
    levels->SetTotalCoinsCount(levels->TotalCoinsCount());
    if (setup_.ladle) setup_.ladle->DestroyAllHumansInLadle();
    EndedLevel();
}

// ---- skipping ----

void GameController::OnGameScreenSkipLevelButtonClick() {
    // An advertisement that is not ready calls neither callback, and the pause below would then
    // have nothing to end it.
    if (!setup_.ads || !setup_.ads->IsRewardedAdsReady()) return;
    // A wave already decided (its result requested, or the ladle wrecked) cannot be skipped: the
    // result screen follows, and a skip on top of it would leave the level twice.
    if (LevelController* levels = Levels();
        levels && (levels->IsWaveOutcomeDecided() || levels->IsLadleCrashed()))
        return;
    SetState(GameState::PAUSE);
    ShowRewarded([this] { SkipToNextLevel(); }, [this] { CancelRewardAdsDuringGameSkip(); });
}

void GameController::SkipToNextLevel() {
    // Makes SwitchToNextLevel leave out the interstitial. The pause set by the skip button lasts
    // until OnFadeIn.
    isSkipped_ = true;
    EndedLevel();
}

void GameController::CancelRewardAdsDuringGameSkip() {
    SetState(GameState::PLAY);
}

}  // namespace pellimo
