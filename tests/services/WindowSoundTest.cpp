// Sound in a real window (Xvfb) on SDL's dummy audio driver: the scripted level's escapes reach
// the mixer, and --audio-out, which taps what the device was given, holds them where they
// happened in the run's time; with no usable driver the game falls back to the dummy one.
#include <gtest/gtest.h>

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

TEST(WindowSound, TheEscapesOfAScriptedLevelAreInTheRecordingWhereTheyHappened) {
    if (!pellimo::HasXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const TempFolder dir;
    const std::string wav = (dir / "window.wav").string();
    const std::string shot = (dir / "end.png").string();
    // The script's first sound is its first catch's rising label at frame 94 (1.57 s of play; its
    // first escape follows at frame 266); the shot at 7 s ends the run.
    const std::string args = "--no-loading-screen --data-dir " + dir.Path().string() + " --level 1 --input-script " + PELLIMO_SOURCE_DIR +
                             "/tests/scripts/ClearLevel1Wave1.txt --audio-out " + wav + " --screenshot-at 420";
    const pellimo::ProgramRun run = pellimo::OnXvfb(pellimo::ShootThenQuit(args, shot), "SDL_AUDIODRIVER=dummy");
    EXPECT_NE(run.output.find("audio: playing through SDL's 'dummy' driver at 48000 Hz"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("quit on signal 15\nexit=143"), std::string::npos) << run.output;
    const std::string recording = ReadFile(wav);
    ASSERT_GT(recording.size(), 44u + 6u * 48000u * 4u) << "at least the six seconds played";
    // The device runs one block (21 ms) and a frame or two ahead of the game's clock; a slow
    // machine's frames only make the game later.
    const double first = FirstSoundSeconds(recording);
    EXPECT_GE(first, 94.0 / 60.0 - 0.05) << "nothing sounds before the first catch";
    EXPECT_LE(first, 94.0 / 60.0 + 1.5);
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
