// The game's interface built from the shipped layouts over a bare runtime (no field, no game
// controller), for the screens' tests: frames at a fixed step, taps on named elements through the
// hit test, and recording fakes of the sound and the banner.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/Screen.h"
#include "game/UiSoundPorts.h"
#include "platform/TempFolder.h"
#include "storage/PlayerProgressRepository.h"
#include "ui/GameUi.h"
#include "ui/UiController.h"
#include "ui/WidgetScreens.h"

namespace pellimo::uitest {

inline std::filesystem::path ShippedContent() {
    return std::filesystem::path(PELLIMO_SOURCE_DIR) / "content";
}

struct BannerLog : IBannerAds {
    std::vector<bool> shown;  // one per request: true show, false hide
    void ShowBannerAd() override { shown.push_back(true); }
    void HideBannerAd() override { shown.push_back(false); }
};

struct SoundLog : IUiSound {
    std::vector<std::string> played;
    void PlayCommonHumanReachTarget() override { played.push_back("human"); }
    void PlayGoldHumanReachTarget() override { played.push_back("gold"); }
    void PlayOpenLevelCompleteScreen() override { played.push_back("open"); }
    void StartPlayLevelCompleteScreenFireworks() override { played.push_back("fireworks"); }
    void StopPlayLevelCompleteScreenFireworks() override { played.push_back("stop"); }
    void PlayOpenGetRewardScreen() override { played.push_back("reward"); }
    void PlayBonusLevelTitleBurst() override { played.push_back("burst"); }
};

class GameUiTest : public ::testing::Test {
  protected:
    explicit GameUiTest(int width = 1080, int height = 1920) {
        engine::Screen::SetSize(width, height);
        UiController::ResetForTests();
        ContentErrors errors;
        content = ReadGameUiContent(ShippedContent(), GiftConfig{}, errors);
        for (const ContentError& e : errors) ADD_FAILURE() << e.ToLine();
        GameUiPorts ports;
        ports.sound = &sound;
        ports.banner = &banner;
        ports.storage = &progress;
        ui = BuildGameUi(runtime.ActiveScene(), content, ShippedContent(), ports);
        AddWidgetScreens(ui, content, ShippedContent(), &sound);
        Frame();  // the controller's start: every screen initialised
        errorsBefore = engine::Log::ErrorCount();
    }
    ~GameUiTest() override {
        EXPECT_EQ(engine::Log::ErrorCount(), errorsBefore) << "the interface logged an error";
        engine::Time::SetTimeScale(1.0f);
        engine::Screen::SetSize(540, 960);
    }

    UiController& Ui() { return *ui.controller; }
    // One frame of `seconds` of real time (game time follows the time scale).
    void Frame(double seconds = 1.0 / 60.0) { runtime.Frame(seconds); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    engine::GameObject& Get(const std::string& screen, const std::string& name) {
        return ui.screens.at(screen).Get(name);
    }
    bool Active(const std::string& screen, const std::string& name) {
        return Get(screen, name).ActiveInHierarchy();
    }
    // Press and release on the centre of the named element, through the hit test.
    void Tap(const std::string& screen, const std::string& name) {
        engine::gui::EventSystem::LayoutAll();
        const engine::Vector2 c = Get(screen, name).GetComponent<engine::gui::RectTransform>()->ScreenCenter();
        events.Process({engine::PointerPhase::DOWN, c});
        events.Process({engine::PointerPhase::UP, c});
    }
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        engine::gui::EventSystem::LayoutAll();
        events.Process({engine::PointerPhase::DOWN, from});
        events.Process({engine::PointerPhase::MOVE, to});
        events.Process({engine::PointerPhase::UP, to});
    }

    testing_support::TempFolder data;
    PlayerProgressRepository progress{data.Path()};
    engine::Runtime runtime;
    engine::gui::EventSystem events{&runtime};
    engine::AnimationSystem animation{runtime};
    BannerLog banner;
    SoundLog sound;
    GameUiContent content;
    GameUi ui;
    int errorsBefore = 0;
};

}  // namespace pellimo::uitest
