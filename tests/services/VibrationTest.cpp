// VibrationController's switch and quiet periods on real time, and the game controller's
// feedback port naming its assets (the objects app::BuildFeedback puts in the game scene).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/FeedbackScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "services/FeedbackContent.h"
#include "services/GameFeedback.h"
#include "services/VibrationController.h"

namespace {

using namespace pellimo;

VibrationConfig Config(int64_t ms, int64_t sleepMs, bool force = false) {
    VibrationConfig c;
    c.milliseconds = ms;
    c.millisecondsSleepAndroid = sleepMs;
    c.forceAwakeController = force;
    return c;
}

class VibrationTest : public ::testing::Test {
  protected:
    VibrationController& NewController() {
        return runtime_.ActiveScene().CreateGameObject("Vibration").AddComponent<VibrationController>(
            [this](int64_t ms) { played_.push_back(ms); });
    }
    // Advances real time by `seconds` in 1/60 s frames (the game's time may be stopped).
    void Wait(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) runtime_.Frame(1.0 / 60.0);
    }

    engine::Runtime runtime_;
    std::vector<int64_t> played_;
};

TEST_F(VibrationTest, SwitchedOffNothingVibratesAndTheQuietPeriodIsUntouched) {
    VibrationController& v = NewController();
    EXPECT_FALSE(v.isActive) << "off until the settings say on";
    v.Vibrate(Config(30, 500, true));
    v.Vibrate(Config(30, 500));
    EXPECT_TRUE(played_.empty());
    EXPECT_EQ(v.sleepTill, 0.0);
    v.isActive = true;
    v.Vibrate(Config(30, 500));
    EXPECT_EQ(played_, (std::vector<int64_t>{30})) << "the first allowed vibration plays at once";
}

TEST_F(VibrationTest, WithinAQuietPeriodOnlyAForcedOnePlaysAndItRestartsThePeriod) {
    VibrationController& v = NewController();
    v.isActive = true;
    Wait(1.0);
    v.Vibrate(Config(20, 200));
    EXPECT_DOUBLE_EQ(v.sleepTill, engine::Time::RealtimeSinceStartup() + 0.2);
    Wait(0.1);
    v.Vibrate(Config(21, 200));  // a second catch in the quiet period: dropped
    v.Vibrate(Config(35, 300, true));  // forced: plays, quiet until 0.3 s from now
    Wait(0.25);
    v.Vibrate(Config(22, 0));  // 0.35 s after the first, inside the forced one's period
    Wait(0.1);
    v.Vibrate(Config(23, 0));
    EXPECT_EQ(played_, (std::vector<int64_t>{20, 35, 23}));
}

TEST_F(VibrationTest, AQuietPeriodOfZeroLetsEveryOneThroughAndPeriodsRunOutWhilePaused) {
    VibrationController& v = NewController();
    v.isActive = true;
    v.Vibrate(Config(10, 0));
    v.Vibrate(Config(11, 0));
    v.Vibrate(Config(12, 1000));
    engine::Time::SetTimeScale(0.0f);  // a screen paused the game: real time goes on
    Wait(0.5);
    v.Vibrate(Config(13, 0));
    Wait(0.6);
    v.Vibrate(Config(14, 0));
    EXPECT_EQ(played_, (std::vector<int64_t>{10, 11, 12, 14}));
}

TEST_F(VibrationTest, TheGameControllersNamesReachTheirAssets) {
    FeedbackContent content;
    content.sound = std::make_shared<SoundConfig>();
    content.vibrations["Vibration_HumamCollect"] = std::make_shared<VibrationConfig>(Config(20, 0));
    content.vibrations["Vibration_LadleExplosion"] = std::make_shared<VibrationConfig>(Config(250, 0));
    GameFeedback* feedback = app::BuildFeedback(runtime_.ActiveScene(), content).feedback;
    ASSERT_NE(feedback, nullptr);
    auto* controller = runtime_.FindObjectOfType<VibrationController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->isActive) << "with no saved progress the switch's default (on) applies";
    std::vector<int64_t> played;
    // The scene's controller, with its platform call observed.
    engine::GameObject& probe = runtime_.ActiveScene().CreateGameObject("Probe");
    VibrationController& observed = probe.AddComponent<VibrationController>([&](int64_t ms) { played.push_back(ms); });
    observed.isActive = true;
    GameFeedback& port = probe.AddComponent<GameFeedback>(content.vibrations, &observed, nullptr);
    port.Vibrate("Vibration_LadleExplosion");
    port.Vibrate("Vibration_HumamCollect");
    port.Vibrate("Vibration_NoSuchThing");
    port.PlayLadleCrashed();  // no sound manager: nothing
    EXPECT_EQ(played, (std::vector<int64_t>{250, 20}));
}

}  // namespace
