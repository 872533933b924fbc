// The crash's sound and vibration through the whole program's scene: the first level's wave set
// in front of a saw, the ladle driven into it by a scripted drag; the run's --audio-out sounds
// from the frame of the crash, and the haptics record holds the explosion's vibration.
#include <string>
#include <vector>

#include "GameSceneKit.h"
#include "app/HeadlessLoop.h"
#include "engine/core/Time.h"
#include "platform/TempFolder.h"

namespace pellimo::testing {
namespace {

// Notes the frame in which the ladle was first wrecked.
class CrashProbe : public engine::Component {
  public:
    explicit CrashProbe(int64_t& frame) : frame_(frame) {}
    void Update() override {
        const Ladle* ladle = engine::Runtime::Current().FindObjectOfType<Ladle>(true);
        if (frame_ == 0 && ladle && ladle->IsCrashed()) frame_ = engine::Time::FrameCount();
    }

  private:
    int64_t& frame_;
};

TEST(CrashSound, TheCrashSoundsFromItsFrameAndVibratesForTheExplosion) {
    ContentCopy content;
    nlohmann::json wave = FieldWave(FiveInTheLadlesPath());
    wave["obstacles"] = {
        {{"config", "obstacles/Saw.json"}, {"position", {0.0, 0.4, 8.0}}, {"size", {4.0, 0.8, 0.3}}}};
    PlaceFieldWave(content, wave);
    double t = 0.1;
    std::string script;
    for (int i = 0; i < 3; ++i) script += Stroke(t, 0.5, 0.05, 0.95, 0.08);
    content.Write("drag.txt", script);
    const testing_support::TempFolder out;

    app::AppOptions options;
    options.headless = true;
    options.loadingScreen = false;
    options.level = 1;
    options.seed = 7;
    options.frames = 300;
    options.contentDir = content.Dir().string();
    options.inputScript = (content.Dir() / "drag.txt").string();
    options.dataDir = (out / "data").string();
    options.audioOut = (out / "run.wav").string();
    int64_t crashFrame = 0;
    ASSERT_EQ(app::RunHeadless(options, nullptr, [&](engine::Scene& scene) {
                  scene.CreateGameObject("CrashProbe").AddComponent<CrashProbe>(crashFrame);
              }),
              0);
    ASSERT_GT(crashFrame, 0) << "the ladle never reached the saw";

    const std::string wav = testing_support::ReadFile(*options.audioOut);
    ASSERT_EQ(wav.size(), 44u + 300u * 800u * 4u);
    auto frameHasSound = [&](int64_t frame) {
        for (size_t at = 44 + static_cast<size_t>(frame - 1) * 3200; at < 44 + static_cast<size_t>(frame) * 3200; ++at)
            if (wav[at] != 0) return true;
        return false;
    };
    EXPECT_FALSE(frameHasSound(crashFrame - 1)) << "nothing sounded just before the crash";
    EXPECT_TRUE(frameHasSound(crashFrame));
    EXPECT_TRUE(frameHasSound(crashFrame + 30)) << "the crash sound lasts most of a second";
    const std::string haptics = testing_support::ReadFile(out / "data" / "sdk" / "haptics.jsonl");
    EXPECT_NE(haptics.find("{\"call\":\"Vibrate\",\"milliseconds\":250,\"device\":null}\n"), std::string::npos) << haptics;
}

}  // namespace
}  // namespace pellimo::testing
