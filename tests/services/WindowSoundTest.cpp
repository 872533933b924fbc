// Sound in a real window (Xvfb) on SDL's dummy and disk audio drivers. A window replaying an input
// script steps the headless frame time, so its --audio-out is the headless run's, sample for
// sample; a level with catches, escapes, a crash and the win names each sound's frame in the
// --verbose log, those are the frames its events happened in, the recording holds each clip from
// its frame's first sample, nothing before the first, and the disk driver's output (what the
// device played) holds the same sound. With no usable driver the game falls back to the dummy one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessLoop.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/LevelController.h"
#include "humans/HumanCensus.h"
#include "ladle/Ladle.h"
#include "platform/TempFolder.h"
#include "support/XvfbRun.h"
#include "ui/LevelCompleteScreenController.h"
#include "ui/PellimoCounterSpawner.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;

constexpr int64_t kFrameSamples = 800;  // sample frames per 1/60 s at 48 kHz
constexpr int64_t kBlock = 1024;        // the device's block: the tolerance of a sound's start

// The frames a level's events happened in, seen from inside a headless run: each human caught and
// each escaped (one entry per human), each caught-human label's rise (a burst of catches launches
// its labels one after another), the ladle's crash, the level complete screen's opening.
struct EventFrames {
    std::vector<int64_t> caught, escaped, labels;
    int64_t crash = 0, complete = 0;
};

class EventProbe : public engine::Component {
  public:
    explicit EventProbe(EventFrames& out) : out_(out) {}
    void Update() override {
        const int64_t frame = engine::Time::FrameCount();
        engine::Runtime& runtime = engine::Runtime::Current();
        if (!listening_) {
            if (auto* spawner = runtime.FindObjectOfType<pellimo::PellimoCounterSpawner>(true)) {
                spawner->OnCounterLaunched.Add(*this, [this](int32_t) { out_.labels.push_back(engine::Time::FrameCount()); });
                listening_ = true;
            }
        }
        if (auto* levels = runtime.FindObjectOfType<pellimo::LevelController>()) {
            // A restarted wave counts from 0 again.
            const pellimo::HumanCensus census = pellimo::TakeHumanCensus(*levels);
            for (int32_t i = caught_; i < census.caught; ++i) out_.caught.push_back(frame);
            for (int32_t i = escaped_; i < census.escaped; ++i) out_.escaped.push_back(frame);
            caught_ = census.caught;
            escaped_ = census.escaped;
        }
        const pellimo::Ladle* ladle = runtime.FindObjectOfType<pellimo::Ladle>(true);
        if (out_.crash == 0 && ladle && ladle->IsCrashed()) out_.crash = frame;
        // The screen opens during a frame's interface step, after the probe's Update: seen a frame on.
        auto* complete = runtime.FindObjectOfType<pellimo::LevelCompleteScreenController>();
        if (out_.complete == 0 && complete && complete->gameObject().ActiveInHierarchy()) out_.complete = frame - 1;
    }

  private:
    EventFrames& out_;
    bool listening_ = false;
    int32_t caught_ = 0, escaped_ = 0;
};

// "sound: NAME at frame N" lines of a --verbose log: each effect's frames, in the order played.
std::map<std::string, std::vector<int64_t>> SoundLines(const std::string& log) {
    std::map<std::string, std::vector<int64_t>> out;
    const std::regex line(R"(sound: (\w+) at frame (\d+))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        out[(*it)[1]].push_back(std::stoll((*it)[2]));
    return out;
}

// A 16-bit stereo recording's samples (interleaved) as the mixer's floats.
std::vector<float> WavSamples(const std::string& wav) {
    std::vector<float> out;
    for (size_t at = 44; at + 1 < wav.size(); at += 2) {
        const auto s = static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8);
        out.push_back(static_cast<float>(s) / 32767.0f);
    }
    return out;
}

// How much of `clip` (at `volume`) the recording holds from sample frame `at`: its projection on
// the clip's first `frames` sample frames over the clip's own energy there; about 1 where the clip
// starts at `at` (other sounds over it add little), near 0 or below where it does not.
double ClipShare(const std::vector<float>& recording, const engine::AudioClip& clip, float volume, int64_t at, int64_t frames) {
    double dot = 0.0, energy = 0.0;
    frames = std::min<int64_t>(frames, static_cast<int64_t>(clip.FrameCount()));
    for (int64_t i = 0; i < frames * 2; ++i) {
        const double c = volume * clip.Samples()[i];
        const int64_t r = at * 2 + i;
        if (r >= 0 && r < static_cast<int64_t>(recording.size())) dot += c * recording[static_cast<size_t>(r)];
        energy += c * c;
    }
    return energy > 0.0 ? dot / energy : 0.0;
}

// The best share within one device block either side of `at`, and where it is.
std::pair<double, int64_t> BestShareNear(const std::vector<float>& recording, const engine::AudioClip& clip, float volume,
                                         int64_t at, int64_t frames) {
    std::pair<double, int64_t> best{-1e9, 0};
    for (int64_t lag = -kBlock; lag <= kBlock; ++lag) {
        const double share = ClipShare(recording, clip, volume, at + lag, frames);
        if (share > best.first) best = {share, lag};
    }
    return best;
}

// The stereo frames that are not both 16-bit zeros, as 16-bit samples: what a stream sounds once
// the silences (a device's start, the frames it waited for) are taken out.
std::vector<int16_t> Sounding(const std::vector<int16_t>& samples) {
    std::vector<int16_t> out;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (samples[i] == 0 && samples[i + 1] == 0) continue;
        out.push_back(samples[i]);
        out.push_back(samples[i + 1]);
    }
    return out;
}
std::vector<int16_t> WavPcm(const std::string& wav) {
    std::vector<int16_t> out;
    for (size_t at = 44; at + 1 < wav.size(); at += 2)
        out.push_back(static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8));
    return out;
}
// SDL's disk driver writes the device's raw blocks: float stereo here; as the recording rounds them.
std::vector<int16_t> DiskPcm(const std::string& raw) {
    std::vector<int16_t> out(raw.size() / sizeof(float));
    for (size_t i = 0; i < out.size(); ++i) {
        float x = 0.0f;
        std::memcpy(&x, raw.data() + i * sizeof(float), sizeof(float));
        x = std::clamp(x, -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lrint(x * 32767.0f));
    }
    return out;
}

// Captures the --verbose log of an in-process run.
class LogCapture {
  public:
    LogCapture() : previous_(engine::Log::CurrentSink()), level_(engine::Log::MinimumLevel()) {
        engine::Log::SetMinimumLevel(engine::LogLevel::DEBUG);
        engine::Log::SetSink([this](engine::LogLevel, std::string_view text) { text_ += std::string(text) + "\n"; });
    }
    ~LogCapture() {
        engine::Log::SetSink(previous_);
        engine::Log::SetMinimumLevel(level_);
    }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
    engine::Log::Sink previous_;
    engine::LogLevel level_;
};

struct HeadlessTwin {
    EventFrames events;
    std::string log;
    std::string wav;
};

// The script's run headless, with its events noted from inside and its log and recording kept.
HeadlessTwin RunHeadlessTwin(int level, const std::string& script, int frames, const TempFolder& dir) {
    pellimo::app::AppOptions options;
    options.headless = true;
    options.loadingScreen = false;
    options.level = level;
    options.frames = frames;
    options.inputScript = script;
    options.dataDir = (dir / "headless-data").string();
    options.audioOut = (dir / "headless.wav").string();
    HeadlessTwin twin;
    {
        const LogCapture capture;
        const int code = pellimo::app::RunHeadless(options, nullptr, [&](engine::Scene& scene) {
            scene.CreateGameObject("EventProbe").AddComponent<EventProbe>(twin.events);
        });
        EXPECT_EQ(code, 0) << capture.Text();
        twin.log = capture.Text();
    }
    twin.wav = ReadFile(*options.audioOut);
    return twin;
}

std::string Script(const std::string& name) { return std::string(PELLIMO_SOURCE_DIR) + "/tests/scripts/" + name; }

// The seconds of a script's first event.
double FirstEventSeconds(const std::string& script) {
    size_t at = 0;
    while (at < script.size()) {
        const size_t end = script.find('\n', at);
        const std::string line = script.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line[0] != '#') return std::stod(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return -1.0;
}

// A replay on the dummy driver: the script's catches sound after its first touch, and its first
// 420 frames' sound is the headless run's, sample for sample.
TEST(WindowSound, TheCatchesOfAScriptedLevelAreInTheRecordingWhileItPlays) {
    if (!pellimo::HasXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const TempFolder dir;
    const std::string script = Script("ClearLevel1Wave1.txt");
    const double firstTouch = FirstEventSeconds(ReadFile(script));
    ASSERT_GT(firstTouch, 0.0);
    const HeadlessTwin headless = RunHeadlessTwin(1, script, 420, dir);
    ASSERT_FALSE(headless.events.caught.empty());
    const std::string wav = (dir / "window.wav").string();
    const std::string args = "--no-loading-screen --data-dir " + (dir / "data").string() + " --level 1 --input-script " +
                             script + " --audio-out " + wav + " --screenshot-at 420";
    const pellimo::ProgramRun run =
        pellimo::OnXvfb(pellimo::ShootThenQuit(args, (dir / "end.png").string()), "SDL_AUDIODRIVER=dummy");
    EXPECT_NE(run.output.find("audio: playing through SDL's 'dummy' driver at 48000 Hz"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("quit on signal 15\nexit=143"), std::string::npos) << run.output;
    const std::vector<float> samples = WavSamples(ReadFile(wav));
    const auto firstSound = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    ASSERT_NE(firstSound, samples.end()) << "a catch sounds";
    EXPECT_GE(static_cast<double>((firstSound - samples.begin()) / 2) / 48000.0, firstTouch) << "nothing sounds before the finger touches";
    // The window is asked to quit once frame 420 is drawn: a frame or so more may have played.
    const std::string recording = ReadFile(wav);
    ASSERT_GE(recording.size(), headless.wav.size());
    EXPECT_EQ(recording.compare(44, headless.wav.size() - 44, headless.wav, 44, headless.wav.size() - 44), 0)
        << "the first 420 frames' sound is the headless run's";
}

TEST(WindowSound, ALevelsCatchesEscapesCrashAndWinSoundAtTheirFramesOnTheDeviceToo) {
    if (!pellimo::HasXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const TempFolder dir;
    const std::string script = Script("Level8CrashThenWin.txt");
    constexpr int kFrames = 560;  // the level complete screen is up by then
    const HeadlessTwin headless = RunHeadlessTwin(8, script, kFrames, dir);
    const EventFrames& events = headless.events;
    ASSERT_FALSE(events.caught.empty());
    ASSERT_FALSE(events.escaped.empty());
    ASSERT_GT(events.crash, 0) << "the ladle never reached the saw";
    ASSERT_GT(events.complete, events.crash) << "the level is won after the crash";

    const std::string wav = (dir / "window.wav").string();
    const std::string disk = (dir / "device.raw").string();
    const std::string args = "--verbose --no-loading-screen --data-dir " + (dir / "data").string() +
                             " --level 8 --input-script " + script + " --audio-out " + wav +
                             " --screenshot-at " + std::to_string(kFrames);
    const pellimo::ProgramRun run = pellimo::OnXvfb(pellimo::ShootThenQuit(args, (dir / "end.png").string()),
                                                    "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + disk);
    ASSERT_NE(run.output.find("audio: playing through SDL's 'disk' driver at 48000 Hz"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("quit on signal 15\nexit=143"), std::string::npos) << run.output;

    // The window's log names each sound at the frame its event happened in (as headless).
    const auto sounds = SoundLines(run.output);
    auto framesOf = [&](const std::string& name) {
        auto it = sounds.find(name);
        std::vector<int64_t> frames = it == sounds.end() ? std::vector<int64_t>{} : it->second;
        frames.erase(std::remove_if(frames.begin(), frames.end(), [](int64_t f) { return f > kFrames; }), frames.end());
        return frames;
    };
    ASSERT_EQ(events.labels.size(), events.caught.size()) << "a label rises for each human caught";
    EXPECT_EQ(framesOf("commonHumanReachTarget"), events.labels);
    EXPECT_EQ(framesOf("humanReachExit"), events.escaped);
    EXPECT_EQ(framesOf("ladleRedObstacleInteraction"), std::vector<int64_t>{events.crash});
    EXPECT_EQ(framesOf("openLevelCompleteScreen"), std::vector<int64_t>{events.complete});
    std::string headlessLines, windowLines;
    for (const auto& [name, frames] : SoundLines(headless.log))
        for (int64_t f : frames) headlessLines += name + " " + std::to_string(f) + "\n";
    for (const auto& [name, frames] : sounds)
        for (int64_t f : frames)
            if (f <= kFrames) windowLines += name + " " + std::to_string(f) + "\n";
    EXPECT_EQ(windowLines, headlessLines);

    // The recording holds each clip from its frame's first sample (within a block), and nothing
    // sounds before the first of them.
    const std::string recordingBytes = ReadFile(wav);
    const std::vector<float> recording = WavSamples(recordingBytes);
    ASSERT_GE(recording.size(), static_cast<size_t>(kFrames * kFrameSamples * 2));
    const nlohmann::json config = nlohmann::json::parse(ReadFile(std::string(PELLIMO_SOURCE_DIR) + "/content/sounds/SoundConfig.json"));
    int64_t first = INT64_MAX;
    for (const auto& [name, frames] : sounds) {
        std::string error;
        const auto clip = engine::AudioClip::Load(std::string(PELLIMO_SOURCE_DIR) + "/content/" + config[name]["clip"].get<std::string>(), error);
        ASSERT_TRUE(clip) << error;
        const float volume = config[name]["volume"].get<float>();
        for (size_t i = 0; i < frames.size() && frames[i] <= kFrames; ++i) {
            first = std::min(first, frames[i]);
            const int64_t at = (frames[i] - 1) * kFrameSamples;
            // Over the frame's own samples: a long-play clip may be cut by the next frame's.
            const auto [share, lag] = BestShareNear(recording, *clip, volume, at, kFrameSamples);
            EXPECT_GT(share, 0.75) << name << " at frame " << frames[i];
            EXPECT_LE(std::abs(lag), kBlock) << name << " at frame " << frames[i];
        }
    }
    ASSERT_LT(first, INT64_MAX);
    // Exact zeros before the first sound's frame (a clip's fade-in may round to zero a while).
    const auto firstSound = std::find_if(recording.begin(), recording.end(), [](float s) { return s != 0.0f; });
    EXPECT_GE((firstSound - recording.begin()) / 2, (first - 1) * kFrameSamples) << "sound before the first effect";
    EXPECT_LT((firstSound - recording.begin()) / 2, (first - 1) * kFrameSamples + kBlock) << "the first effect is late";
    EXPECT_EQ(recordingBytes.compare(44, headless.wav.size() - 44, headless.wav, 44, headless.wav.size() - 44), 0)
        << "the window's recording is the headless run's";

    // The device played what was recorded: the same sounding samples in the same order, each
    // only later (it starts a lead behind and waits out frames that came late), at least those of
    // the level's frames (what came after them may be cut short by the quit on a slow machine).
    const std::vector<int16_t> played = Sounding(DiskPcm(ReadFile(disk)));
    std::vector<int16_t> recorded = WavPcm(recordingBytes);
    recorded.resize(static_cast<size_t>(kFrames * kFrameSamples * 2));
    recorded = Sounding(recorded);
    ASSERT_FALSE(recorded.empty());
    ASSERT_GE(played.size(), recorded.size()) << "the device played less than the level's sound";
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), played.begin()))
        << "the device played other sound than the recording holds";
}

TEST(WindowSound, WithNoUsableDriverTheDummyOnePlays) {
    if (!pellimo::HasXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const TempFolder dir;
    const std::string shot = (dir / "shot.png").string();
    const pellimo::ProgramRun run = pellimo::OnXvfb(
        pellimo::ShootThenQuit("--data-dir " + dir.Path().string() + " --screenshot-at 5", shot), "SDL_AUDIODRIVER=none-such");
    EXPECT_NE(run.output.find("), playing on SDL's dummy driver"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("quit on signal 15\nexit=143"), std::string::npos) << run.output;
}

}  // namespace
