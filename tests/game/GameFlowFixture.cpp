// The game flow test scene.
#include "GameFlowFixture.h"

#include <unistd.h>

#include "engine/core/Random.h"
#include "game/WaveController.h"

namespace pellimo::testing {

// Builds and drives the scene the flow tests run in. Launch destroys the previous Runtime, wires a
// LevelController and a GameController to the fixture's storage and fakes, then steps the first
// frames. The other helpers act through the levels and game pointers, which refer to objects in
// that Runtime's scene, so Launch must come first. Storage, advertisements, analytics and shop
// keep their contents across a relaunch, while screens and ui start afresh.
GameFlowFixture::GameFlowFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir =
        std::filesystem::temp_directory_path() / ("pellimo_flow_" + std::to_string(getpid()) + "_" +
                                                  info->test_suite_name() + "_" + info->name());
    // Process ids are reused, so a folder left by an earlier run that died is emptied before
    // storage opens it.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    storage.Enable(dataDir);
    giftConfig->levelsAmountToGetGift = 2;
    giftConfig->hourlyGiftTimeout = 3600.0f;
}

GameFlowFixture::~GameFlowFixture() {
    // The controllers hold a pointer to storage, so they are destroyed while it is still enabled.
    runtime.reset();
    storage.Disable();
    std::error_code ec;
    // The error_code overload reports a failed removal through ec, since an exception must not
    // leave a destructor.
    std::filesystem::remove_all(dataDir, ec);
}

std::shared_ptr<LevelManagerConfig> GameFlowFixture::FourLevels() {
    auto c =
        MakeConfig({MakeLevel(0, {MakeWave(3, 2, 1)}), MakeLevel(1, {MakeWave(3, 2, 1)}),
                    MakeLevel(2, {MakeWave(3, 2, 1)}, true), MakeLevel(3, {MakeWave(3, 2, 1)})});
    c->delayBeforeLaunchNewWave = 0.0f;
    return c;
}

void GameFlowFixture::Launch(int32_t level, bool shouldWaitForFadeOut) {
    // The old controllers point at screens and ui, so they must go before both are replaced below.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    engine::Random::InitState(11);
    screens = FlowScreens{};
    ui = UiEvents{};
    LevelControllerSetup setup;
    setup.config = config;
    setup.giftConfig = giftConfig;
    setup.defaultCoinBonus = std::make_shared<CoinBonusConfig>(CoinBonusConfig{20, 20});
    // Levels count from 1 here but CurrentLevelId counts from 0: Launch(3) plays the level with id
    // 2.
    setup.debugSettings = DebugSettings{level, 1};
    setup.savingSystem = &storage;
    setup.humanManager = &humans;
    levels =
        &runtime->ActiveScene().CreateGameObject("Levels").AddComponent<LevelController>(setup);
    GameControllerSetup g;
    g.levelController = levels;
    g.ladle = &ladle;
    g.screens = &screens;
    g.uiEvents = &ui;
    g.ads = &ads;
    g.analytics = &analytics;
    g.sounds = &sounds;
    g.shop = &shop;
    g.gifts = &gifts;
    g.giftItems = &items;
    g.storage = &storage;
    g.giftConfig = giftConfig;
    g.shouldWaitForFadeOut = shouldWaitForFadeOut;
    game = &runtime->ActiveScene().CreateGameObject("Game").AddComponent<GameController>(g);
    game->SetStartOrder(-1);
    Frames(3);
}

void GameFlowFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->Frame(1.0 / 60.0);
}

std::vector<IWaveHuman*> GameFlowFixture::Humans() const {
    std::vector<IWaveHuman*> out;
    WaveController* wave = levels->CurrentWave();
    if (!wave) return out;
    for (PlacedHuman* h : wave->gameObject().GetComponentsInChildren<PlacedHuman>())
        out.push_back(h);
    return out;
}

void GameFlowFixture::FinishWave(int caught) {
    std::vector<IWaveHuman*> wave = Humans();
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_FALSE(wave.empty());
    for (size_t i = 0; i < wave.size(); ++i) {
        // The caught humans are taken from the front, so any count above zero includes the gold
        // one and its coin.
        if (static_cast<int>(i) < caught) {
            game->OnHumanTargetReached(*wave[i], nullptr);
        } else {
            levels->OnHumanExitReached(
                *wave[i],
                levels->CurrentWave()->exitControllerParent->transform.GetChild(0).gameObject());
        }
    }
    Frames(2);
}

void GameFlowFixture::LeaveCompletedLevel(bool claim) {
    // One is below the two levels a gift needs, so no gift preview opens here.
    ui.OnCompleteScreenGiftProgressAnimationEnd.Raise(1);
    if (claim) {
        ui.OnCompleteScreenClaimBonusClick.Raise();
        ads.Complete();
    } else {
        ui.OnCompleteScreenContinueButtonClick.Raise();
    }
    ui.OnCoinsSlidingAnimationEnd.Raise();
    FadeOutAndIn();
}

void GameFlowFixture::FadeOutAndIn() {
    ui.OnFadeOut.Raise();
    if (ads.Waiting()) ads.Complete();  // the interstitial, if one is up
    Frames(3);
    ui.OnFadeIn.Raise();
}

int GameFlowFixture::CountStates(const std::function<bool(const UiState&)>& is) const {
    int n = 0;
    for (const UiState& s : screens.states) n += is(s) ? 1 : 0;
    return n;
}

}  // namespace pellimo::testing
