// Sound in a real window (Xvfb) on SDL's dummy audio driver: the scripted level's catches reach
// the mixer, and --audio-out, which taps what the device was given, holds them within the run's
// time, nothing before its first touch; with no usable driver the game falls back to the dummy one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/TempFolder.h"
#include "support/XvfbRun.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;

// Seconds from the start of a 48 kHz 16-bit stereo recording to its first sample that is not 0.
double FirstSoundSeconds(const std::string& wav) {
    for (size_t at = 44; at + 1 < wav.size(); at += 2) {
        if (wav[at] != 0 || wav[at + 1] != 0) return static_cast<double>((at - 44) / 4) / 48000.0;
    }
    return -1.0;
}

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

// A window's frames take real time (the headless run's exact frames are SoundRun's test): the
// script's catches sound between its first touch and the end of its 420 frames.
TEST(WindowSound, TheCatchesOfAScriptedLevelAreInTheRecordingWhileItPlays) {
    if (!pellimo::HasXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const TempFolder dir;
    const std::string script = std::string(PELLIMO_SOURCE_DIR) + "/tests/scripts/ClearLevel1Wave1.txt";
    const double firstTouch = FirstEventSeconds(ReadFile(script));
    ASSERT_GT(firstTouch, 0.0);
    const std::string wav = (dir / "window.wav").string();
    const std::string shot = (dir / "end.png").string();
    const std::string args = "--no-loading-screen --data-dir " + dir.Path().string() + " --level 1 --input-script " + script +
                             " --audio-out " + wav + " --screenshot-at 420";
    const pellimo::ProgramRun run = pellimo::OnXvfb(pellimo::ShootThenQuit(args, shot), "SDL_AUDIODRIVER=dummy");
    EXPECT_NE(run.output.find("audio: playing through SDL's 'dummy' driver at 48000 Hz"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("quit on signal 15\nexit=143"), std::string::npos) << run.output;
    const std::string recording = ReadFile(wav);
    ASSERT_GT(recording.size(), 44u + 6u * 48000u * 4u) << "at least the six seconds played";
    // The device starts with the game's clock and runs one block (21 ms) ahead of it.
    const double first = FirstSoundSeconds(recording);
    const double recorded = static_cast<double>(recording.size() - 44) / (48000.0 * 4.0);
    EXPECT_GE(first, firstTouch - 0.05) << "nothing sounds before the finger touches";
    EXPECT_GT(first, 0.0) << "a catch sounds";
    EXPECT_LT(first, recorded) << recorded << " s recorded";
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
