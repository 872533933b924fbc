// The loading screen headless: the chain from the logo to the fade-out over the started game, the
// bar fed by a background load whose progress never falls, and a game waiting for the fade-out
// that plays once it ends, also when the load takes longer than the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../gui/GuiTestKit.h"
#include "assets/LoadingScreenController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "ui/AnimatedProgressBar.h"
#include "ui/UiAnimatableElement.h"

namespace pellimo {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Stands in for an element's show and hide clips: each ends `seconds` of real time after the
// element was told to show or hide with animation.
class ClipTimer : public engine::Component {
  public:
    UiAnimatableElement* element = nullptr;
    float seconds = 0.3f;
    struct Counts {
        int shows = 0;
        int hides = 0;
    };
    Counts* counts = nullptr;  // kept by the test: the screen and its clips go at the fade-out
    void Update() override {
        const BaseUiElementState s = element->State();
        if (s != seen_) {
            seen_ = s;
            left_ = seconds;
            running_ = s == BaseUiElementState::SHOW || s == BaseUiElementState::HIDE;
            return;
        }
        if (!running_) return;
        left_ -= engine::Time::UnscaledDeltaTime();
        if (left_ > 0.0f) return;
        running_ = false;
        if (s == BaseUiElementState::SHOW) {
            ++counts->shows;
            element->OnShowAnimationEnd();
        } else {
            ++counts->hides;
            element->OnHideAnimationEnd();
        }
    }

  private:
    BaseUiElementState seen_ = BaseUiElementState::DISAPPEAR_WITHOUT_ANIMATION;
    float left_ = 0.0f;
    bool running_ = false;
};

// The game scene's controller as the loading screen meets it: paused until told of the fade-out.
class WaitingGame : public engine::Component, public IFadingOutListener {
  public:
    int64_t startedOn = 0;
    int64_t toldOn = 0;
    int told = 0;
    int playedFrames = 0;
    void Start() override { startedOn = engine::Time::FrameCount(); }
    void Update() override {
        if (told > 0) ++playedFrames;
    }
    void OnFadingOutFinished() override {
        ++told;
        toldOn = engine::Time::FrameCount();
    }
};

struct LoadCase {
    const char* name;
    int steps;  // one per frame
};

class LoadingScreenTest : public guitest::GuiTest, public ::testing::WithParamInterface<LoadCase> {
  protected:
    LoadingScreenTest() {
        engine::GameObject& root = Root();
        background = &Element(root, "Background");
        logo = &Element(root, "Logo");
        loadProgress = &Element(root, "LoadProgress");
        engine::gui::Slider& slider = engine::gui::CreateSlider(loadProgress->gameObject(), "Bar");
        bar = &slider.gameObject().AddComponent<AnimatedProgressBar>();
        bar->slider = &slider;
        bar->percentage = &engine::gui::CreateText(loadProgress->gameObject(), "Percent", "");
        bar->OnProgressAnimationEnd.Add([this] { ++barEnds; });
        controller = &root.AddComponent<LoadingScreenController>();
        controller->progressBar = bar;
        controller->logo = logo;
        controller->loadProgress = loadProgress;
        controller->background = background;
        controller->sceneSteps = [this] {
            std::vector<engine::Runtime::SceneStep> steps(static_cast<size_t>(GetParam().steps - 1),
                                                          [](engine::Scene& s) { s.CreateGameObject("Part"); });
            steps.push_back([this](engine::Scene& s) { game = &s.CreateGameObject("Game").AddComponent<WaitingGame>(); });
            return steps;
        };
        controller->findFadingOutListener = [this]() -> IFadingOutListener* {
            return runtime.FindObjectOfType<WaitingGame>();
        };
    }
    UiAnimatableElement& Element(engine::GameObject& parent, const char* name) {
        auto& e = engine::gui::CreateElement(parent, name).gameObject().AddComponent<UiAnimatableElement>();
        auto& clips = e.gameObject().AddComponent<ClipTimer>();
        clips.element = &e;
        clips.counts = &counts[timersMade++];
        return e;
    }

    UiAnimatableElement* background = nullptr;
    UiAnimatableElement* logo = nullptr;
    UiAnimatableElement* loadProgress = nullptr;
    AnimatedProgressBar* bar = nullptr;
    LoadingScreenController* controller = nullptr;
    WaitingGame* game = nullptr;
    ClipTimer::Counts counts[3];  // background, logo, bar container
    int timersMade = 0;
    int barEnds = 0;
};

TEST_P(LoadingScreenTest, TheScreenFadesOutOverTheStartedGameWhichPlaysAfterwards) {
    engine::Ref<engine::GameObject> screen(&Root());
    std::vector<float> progress;
    int frames = 0;
    for (; frames < 60 * 20 && (!game || game->playedFrames < 10); ++frames) {
        runtime.Frame(kFrame);
        if (controller && screen) {
            if (const auto* load = controller->Load()) progress.push_back(load->Progress());
        }
        if (game && game->told == 0) {
            EXPECT_EQ(game->playedFrames, 0);
        }
    }
    ASSERT_NE(game, nullptr) << "the game scene never loaded";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "the load's progress fell";
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(game->told, 1);
    EXPECT_GT(game->toldOn, game->startedOn) << "told before the game scene started";
    EXPECT_EQ(game->playedFrames, 10);
    EXPECT_FALSE(screen) << "the loading screen is gone";
    EXPECT_EQ(runtime.ActiveScene().Name(), "Game");
    // Each element showed and hid once, whatever the bar said past its end.
    EXPECT_EQ(counts[1].shows, 1);  // logo
    EXPECT_EQ(counts[1].hides, 1);
    EXPECT_EQ(counts[2].shows, 1);  // bar container
    EXPECT_EQ(counts[2].hides, 1);
    EXPECT_EQ(counts[0].hides, 1);  // background
    if (GetParam().steps > 200) {
        EXPECT_GT(barEnds, 1) << "the case meant to fill the bar before the load ends";
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, LoadingScreenTest,
                         ::testing::Values(LoadCase{"QuickerThanTheBar", 10}, LoadCase{"SlowerThanTheBar", 300}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellimo
