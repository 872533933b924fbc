// Clips read from WAV files (converted to the mixer's format at load) and recordings written by
// the frame loop.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "audio/AudioTestKit.h"
#include "engine/audio/WavWriter.h"
#include "platform/TempFolder.h"

namespace {

using audiotest::AudioScene;
using testing_support::ReadFile;
using testing_support::TempFolder;

uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
int16_t S16(const std::string& b, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

TEST(AudioClip, AMonoFileAtAnotherRateIsConvertedToStereoAtTheMixersRate) {
    TempFolder temp;
    const std::string path = (temp / "half.wav").string();
    engine::WavWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, 24000, 1, error)) << error;
    const std::vector<float> half(2400, 0.5f);  // 0.1 s of one level
    writer.Write(half.data(), half.size());
    ASSERT_TRUE(writer.Close(error)) << error;
    const auto clip = engine::AudioClip::Load(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->Seconds(), 0.1, 0.002);
    const size_t middle = clip->FrameCount() / 2;
    EXPECT_NEAR(clip->Samples()[2 * middle], 0.5f, 0.01f);
    EXPECT_NEAR(clip->Samples()[2 * middle + 1], 0.5f, 0.01f) << "mono goes to both sides";
}

TEST(AudioClip, AFileThatIsNotAWavNamesTheFile) {
    TempFolder temp;
    const std::string path = (temp / "notes.wav").string();
    testing_support::WriteFile(path, "not a sound");
    std::string error;
    EXPECT_FALSE(engine::AudioClip::Load(path, error));
    EXPECT_NE(error.find("notes.wav"), std::string::npos) << error;
    EXPECT_FALSE(engine::AudioClip::Load((temp / "missing.wav").string(), error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
}

TEST_F(AudioScene, ARecordingLastsExactlyItsFramesAndHoldsEachSoundFromItsFrame) {
    TempFolder temp;
    const std::string path = (temp / "run.wav").string();
    std::string error;
    ASSERT_TRUE(audio.StartRecording(path, error)) << error;
    engine::AudioSource& source = NewSource();
    for (int frame = 1; frame <= 30; ++frame) {
        if (frame == 11) source.PlayOneShot(audiotest::Constant(0.5f, 100));
        runtime.Frame(audiotest::kFrame);
    }
    ASSERT_TRUE(audio.FinishRecording(error)) << error;
    const std::string wav = ReadFile(path);
    ASSERT_EQ(wav.size(), 44u + 30u * 800u * 4u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(wav, 24), 48000u);
    EXPECT_EQ(static_cast<uint8_t>(wav[22]), 2) << "stereo";
    EXPECT_EQ(static_cast<uint8_t>(wav[34]), 16) << "16-bit";
    EXPECT_EQ(U32(wav, 40), 30u * 800u * 4u);
    const size_t soundStart = 44 + 10u * 800u * 4u;  // the first sample of frame 11
    EXPECT_EQ(S16(wav, soundStart - 4), 0);
    EXPECT_EQ(S16(wav, soundStart), 16384);
    EXPECT_EQ(S16(wav, soundStart + 99 * 4 + 2), 16384);
    EXPECT_EQ(S16(wav, soundStart + 100 * 4), 0);
}

TEST(WavWriter, AFolderThatIsNotThereIsAnErrorNamingThePath) {
    engine::WavWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Open("/nonexistent-folder/x.wav", 48000, 2, error));
    EXPECT_NE(error.find("/nonexistent-folder/x.wav"), std::string::npos) << error;
}

}  // namespace
