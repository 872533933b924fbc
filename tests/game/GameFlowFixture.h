// A small headless scene for the game controller's flows: a Runtime, a Storage on a temporary
// data folder, placed humans, a level controller over a few made-up levels, and recording fakes
// of every port the game controller calls (screens, advertisements that answer when the test
// says so, analytics, sounds, shop, gifts and the items they apply, the ladle).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/core/Runtime.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/PlacedHumans.h"
#include "storage/Storage.h"
#include "support/NullGameScreens.h"

namespace pellimo::testing {

struct FlowScreens : NullGameScreens {
    std::vector<UiState> states;
    std::vector<std::optional<float>> delays;
    std::vector<bool> fades;      // Fade(isOut) calls
    std::vector<int32_t> slides;  // SetCoinsWithAnimation
    std::vector<int32_t> coins;   // SetCoins
    int bursts = 0, resets = 0, hourlyReceived = 0;
    std::vector<bool> active;
    void SetState(const std::optional<UiState>& s, std::optional<float> d) override {
        if (!s) return;
        states.push_back(*s);
        delays.push_back(d);
    }
    void SetCoins(int32_t c, bool, std::optional<engine::Vector3>) override { coins.push_back(c); }
    void SetCoinsWithAnimation(int32_t c) override { slides.push_back(c); }
    void ResetLevelCompleteBonusAmount() override { ++resets; }
    void PlayBonusLevelStartBurst() override { ++bursts; }
    void Fade(bool isOut) override { fades.push_back(isOut); }
    void SetActive(bool a) override { active.push_back(a); }
    void OnHourlyBonusReceived() override { ++hourlyReceived; }
    const UiState& Last() const { return states.back(); }
};

// Advertisements that wait for the test: Complete() or Skip() answers the last one shown.
struct FlowAds : IGameAds {
    bool ready = true;
    int interstitials = 0, rewarded = 0, bannerShows = 0, bannerHides = 0;
    std::function<void()> onEnd, onSkipped;
    bool ShowInterstitialAd(std::function<void()> end) override {
        ++interstitials;
        onEnd = std::move(end);
        onSkipped = nullptr;
        return true;
    }
    bool ShowRewardedAd(std::function<void()> end, std::function<void()> skipped) override {
        if (!ready) return false;
        ++rewarded;
        onEnd = std::move(end);
        onSkipped = std::move(skipped);
        return true;
    }
    bool IsRewardedAdsReady() const override { return ready; }
    void ShowBannerAd() override { ++bannerShows; }
    void HideBannerAd() override { ++bannerHides; }
    void Complete() {
        auto f = std::move(onEnd);
        onEnd = nullptr;
        onSkipped = nullptr;
        if (f) f();
    }
    void Skip() {
        auto f = std::move(onSkipped);
        onEnd = nullptr;
        onSkipped = nullptr;
        if (f) f();
    }
    bool Waiting() const { return static_cast<bool>(onEnd); }
};

struct FlowAnalytics : IGameAnalytics {
    std::vector<std::string> lines;
    static std::string N(int32_t v) { return std::to_string(v); }
    void LogGameLaunch(int32_t l, int32_t c) override {
        lines.push_back("launch " + N(l) + " " + N(c));
    }
    void LogGameQuit(int32_t l, int32_t c) override {
        lines.push_back("quit " + N(l) + " " + N(c));
    }
    void LogSettingsOpen(bool s, bool v) override {
        lines.push_back("settings " + N(s) + " " + N(v));
    }
    void LogClaimX3ButtonClick(int32_t l, int32_t b, int32_t e) override {
        lines.push_back("claim " + N(l) + " " + N(b) + " " + N(e));
    }
    void LogHourlyBonusButtonClick(int32_t l) override { lines.push_back("hourly " + N(l)); }
    void LogBonusLevelEndScreenOpen(int32_t lc, int32_t t, int32_t l) override {
        lines.push_back("bonusEnd " + N(lc) + " " + N(t) + " " + N(l));
    }
    void LogBonusLevelContinueButtonClick(int32_t lc, int32_t t, int32_t l) override {
        lines.push_back("bonusContinue " + N(lc) + " " + N(t) + " " + N(l));
    }
};

struct FlowSounds : IGameSounds {
    int ladleBursts = 0, giftPreviews = 0, coinSounds = 0;
    void PlayBonusLevelLadleBurst() override { ++ladleBursts; }
    void PlayOpenGiftPreviewScreen() override { ++giftPreviews; }
    void PlayAddCoinLevelCompleteScreen() override { ++coinSounds; }
};

struct FlowShop : IGameShop {
    int updates = 0, opens = 0, closes = 0;
    engine::Event<> close, exclaim, unexclaim;
    engine::Event<int32_t> coins;
    void ShopOpen() override { ++opens; }
    void ShopClose() override { ++closes; }
    void UpdateState() override { ++updates; }
    engine::Event<>& OnShopCloseButtonClick() override { return close; }
    engine::Event<int32_t>& OnCoinsAmountChanged() override { return coins; }
    engine::Event<>& OnShouldExclamateShopButton() override { return exclaim; }
    engine::Event<>& OnDeactivateExclamateShopButton() override { return unexclaim; }
};

// Hands out the gifts queued by the test, counting draws.
struct FlowGifts : IGiftSource {
    std::deque<Gift> queue;
    int draws = 0;
    Gift GetGift() override {
        ++draws;
        Gift g = queue.empty() ? Gift{Gift::Coins{55}} : queue.front();
        if (!queue.empty()) queue.pop_front();
        return g;
    }
};

struct FlowItems : IGiftItems {
    std::vector<std::string> applied;
    void LoadHumanSkinAsset(HumanSkin s) override {
        applied.push_back("human " + std::string(NameOf(s)));
    }
    void LoadLadleShapeAsset(LadleShape s) override {
        applied.push_back("shape " + std::string(NameOf(s)));
    }
    void LoadLadleSkinsAssets(LadleSkin s) override {
        applied.push_back("ladle " + std::string(NameOf(s)));
    }
};

struct FlowLadle : IGameLadle {
    engine::Event<> crash;
    int destroyAll = 0, bursts = 0;
    engine::Event<>& LadleCrashEvent() override { return crash; }
    void DestroyAllHumansInLadle() override { ++destroyAll; }
    engine::Vector3 LadlePosition() const override { return {0, 0, 0}; }
    bool IsCrashed() const override { return false; }
    void ResetLadle() override {}
    void PlayBonusLevelStartBurst() override { ++bursts; }
};

class GameFlowFixture : public ::testing::Test {
  protected:
    GameFlowFixture();
    ~GameFlowFixture() override;

    // Four levels: normal, normal, bonus, normal; one wave each of 3 humans (the first gold),
    // 2 needed. Gifts every 2 levels.
    static std::shared_ptr<LevelManagerConfig> FourLevels();

    // Builds the scene at level `level` (from 1) and runs its first frames (the first wave on
    // the field). Call again to relaunch on the same saves.
    void Launch(int32_t level = 1, bool shouldWaitForFadeOut = false);
    void Frames(int count);
    std::vector<IWaveHuman*> Humans() const;
    // Catches `caught` humans of the wave through the game controller, lets the others escape,
    // and waits for the level controller's request.
    void FinishWave(int caught);
    // Answers the level complete screen up to the fade: gift bar end, then `claim` or continue,
    // the coin slide's end; then the fade out and in.
    void LeaveCompletedLevel(bool claim);
    void FadeOutAndIn();
    int CountStates(const std::function<bool(const UiState&)>& is) const;

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Runtime> runtime;
    Storage storage;
    PlacedHumanManager humans;
    FlowScreens screens;
    UiEvents ui;
    FlowAds ads;
    FlowAnalytics analytics;
    FlowSounds sounds;
    FlowShop shop;
    FlowGifts gifts;
    FlowItems items;
    FlowLadle ladle;
    std::shared_ptr<GiftConfig> giftConfig = std::make_shared<GiftConfig>();
    std::shared_ptr<LevelManagerConfig> config = FourLevels();
    LevelController* levels = nullptr;
    GameController* game = nullptr;
};

}  // namespace pellimo::testing
