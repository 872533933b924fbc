// Whole headless runs with sound: --audio-out lasts exactly the frames played and holds each
// escape's sound from the frame it happened; a stored "Sound" 0 is a silent run; the stored
// "Vibration" switch decides whether catches reach the haptics record; the flag's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/LevelController.h"
#include "humans/HumanCensus.h"
#include "ui/LevelCompleteScreenController.h"
#include "platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

constexpr int kSamplesPerFrame = 800 * 2;  // stereo at 48 kHz, 1/60 s

// Notes the frames in which the current wave's escaped count went up.
class EscapeProbe : public engine::Component {
  public:
    explicit EscapeProbe(std::vector<int64_t>& frames, std::vector<int64_t>* interfaceFrames = nullptr)
        : frames_(frames), interfaceFrames_(interfaceFrames) {}
    void Update() override {
        auto* levels = engine::Runtime::Current().FindObjectOfType<pellimo::LevelController>();
        if (!levels) return;
        const pellimo::HumanCensus census = pellimo::TakeHumanCensus(*levels);
        if (census.escaped > last_) frames_.push_back(engine::Time::FrameCount());
        last_ = census.escaped;
        // The interface sounds too: a caught human's rising label, and from the level complete
        // screen's opening (seen here the frame after) its fanfare and fireworks.
        if (interfaceFrames_ && census.caught > caught_) interfaceFrames_->push_back(engine::Time::FrameCount());
        caught_ = census.caught;
        auto* complete = engine::Runtime::Current().FindObjectOfType<pellimo::LevelCompleteScreenController>();
        if (completeFrame == 0 && complete && complete->gameObject().ActiveInHierarchy())
            completeFrame = engine::Time::FrameCount() - 1;
    }
    static inline int64_t completeFrame = 0;  // the frame the level complete screen opened

  private:
    std::vector<int64_t>& frames_;
    std::vector<int64_t>* interfaceFrames_;
    int32_t last_ = 0;
    int32_t caught_ = 0;
};

struct Recording {
    std::vector<int16_t> samples;  // interleaved stereo
    uint32_t rate = 0;
    int channels = 0;
    int Peak(int64_t frame) const {  // loudest sample of a 1-based frame's block
        int peak = 0;
        for (size_t i = static_cast<size_t>(frame - 1) * kSamplesPerFrame;
             i < static_cast<size_t>(frame) * kSamplesPerFrame && i < samples.size(); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        return peak;
    }
    // 1-based frames whose block holds sound after a silent one.
    std::vector<int64_t> Onsets() const {
        std::vector<int64_t> onsets;
        bool before = false;
        for (size_t f = 0; f * kSamplesPerFrame < samples.size(); ++f) {
            bool on = false;
            for (size_t i = f * kSamplesPerFrame; i < (f + 1) * kSamplesPerFrame && i < samples.size(); ++i)
                on = on || samples[i] != 0;
            if (on && !before) onsets.push_back(static_cast<int64_t>(f) + 1);
            before = on;
        }
        return onsets;
    }
};

Recording ReadRecording(const std::string& path) {
    const std::string b = ReadFile(path);
    Recording r;
    if (b.size() < 44) return r;
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8); };
    r.channels = static_cast<int>(u16(22));
    r.rate = u16(24) | u16(26) << 16;
    for (size_t at = 44; at + 1 < b.size(); at += 2) r.samples.push_back(static_cast<int16_t>(u16(at)));
    return r;
}

pellimo::app::AppOptions ScriptedRun(const TempFolder& folder) {
    pellimo::app::AppOptions options;
    options.headless = true;
    options.loadingScreen = false;
    options.level = 1;
    options.frames = 420;
    options.inputScript = std::string(PELLIMO_SOURCE_DIR) + "/tests/scripts/ClearLevel1Wave1.txt";
    options.dataDir = (folder / "data").string();
    options.audioOut = (folder / "run.wav").string();
    return options;
}

TEST(SoundRun, ARecordingLastsExactlyItsFramesWithEachEscapeFromItsFrame) {
    TempFolder folder;
    const pellimo::app::AppOptions options = ScriptedRun(folder);
    std::vector<int64_t> escapes, interfaceSounds;
    EscapeProbe::completeFrame = 0;
    pellimo::app::RunSummary summary;
    ASSERT_EQ(pellimo::app::RunHeadless(options, &summary, [&](engine::Scene& scene) {
                  scene.CreateGameObject("EscapeProbe").AddComponent<EscapeProbe>(escapes, &interfaceSounds);
              }),
              0);
    const Recording r = ReadRecording(*options.audioOut);
    EXPECT_EQ(r.rate, 48000u);
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.samples.size(), static_cast<size_t>(options.frames) * kSamplesPerFrame);
    ASSERT_FALSE(escapes.empty()) << "the script lets humans escape";
    // Each escape's sound starts in its frame, as do the interface's (a catch's label, the level
    // complete screen); overlapping ones make one sounding stretch.
    const std::vector<int64_t> onsets = r.Onsets();
    ASSERT_FALSE(onsets.empty());
    std::vector<int64_t> sources = escapes;
    sources.insert(sources.end(), interfaceSounds.begin(), interfaceSounds.end());
    ASSERT_GT(EscapeProbe::completeFrame, 0) << "the script wins the level";
    sources.push_back(EscapeProbe::completeFrame);
    EXPECT_EQ(onsets.front(), *std::min_element(sources.begin(), sources.end()));
    for (int64_t onset : onsets) {
        if (onset > EscapeProbe::completeFrame) break;  // the fireworks crackle from here on
        EXPECT_NE(std::find(sources.begin(), sources.end(), onset), sources.end()) << "sound at frame " << onset;
    }
    // A later escape into a sounding stretch starts its clip afresh: its frame is louder than the last.
    for (int64_t frame : escapes) EXPECT_GT(r.Peak(frame), r.Peak(frame - 1)) << "escape at frame " << frame;
}

TEST(SoundRun, SoundStoredOffIsASilentRunAndVibrationStoredOffRecordsNoVibration) {
    for (const bool off : {false, true}) {
        TempFolder folder;
        const pellimo::app::AppOptions options = ScriptedRun(folder);
        std::filesystem::create_directories(options.dataDir);
        if (off) WriteFile(std::filesystem::path(options.dataDir) / "settings.json", R"({"Sound":0,"Vibration":0})");
        ASSERT_EQ(pellimo::app::RunHeadless(options), 0);
        const Recording r = ReadRecording(*options.audioOut);
        ASSERT_EQ(r.samples.size(), static_cast<size_t>(options.frames) * kSamplesPerFrame);
        const bool silent = std::all_of(r.samples.begin(), r.samples.end(), [](int16_t s) { return s == 0; });
        EXPECT_EQ(silent, off);
        const std::string haptics = ReadFile(std::filesystem::path(options.dataDir) / "sdk" / "haptics.jsonl");
        if (off) {
            EXPECT_EQ(haptics, "");
        } else {
            // Level 1's three catches (the third inside the second's quiet period) and the result.
            EXPECT_EQ(haptics.rfind("{\"call\":\"Vibrate\",\"milliseconds\":20,\"device\":null}\n", 0), 0u) << haptics;
            EXPECT_NE(haptics.find("{\"call\":\"Vibrate\",\"milliseconds\":120,\"device\":null}\n"), std::string::npos)
                << haptics;
        }
    }
}

TEST(SoundRun, AudioOutFlagFaults) {
    const TempFolder data;
    const std::string dataDir = " --data-dir " + data.Path().string();
    struct Case {
        std::string args;
        int exitCode;
        const char* mentions;
    };
    const Case cases[] = {
        {"--headless --no-loading-screen --frames 2 --audio-out run.mp3", 2, "--audio-out: bad value 'run.mp3', expected a .wav file path"},
        {"--check-content --audio-out run.wav", 2, "--audio-out is written by runs that play"},
        {"--headless --no-loading-screen --frames 2 --audio-out /nonexistent-folder/run.wav", 1, "cannot write '/nonexistent-folder/run.wav'"},
    };
    for (const Case& c : cases) {
        const pellimo::ProgramRun run = pellimo::Pellimo(c.args + dataDir);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.args << "\n" << run.output;
    }
}

}  // namespace
