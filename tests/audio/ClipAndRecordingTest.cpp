// Clips read from WAV files (converted to the mixer's format at load) and recordings written by
// the frame loop, also while it feeds a sound device (SDL's disk driver, which writes what it plays).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "audio/AudioTestKit.h"
#include "engine/audio/WavWriter.h"
#include "platform/TempFolder.h"

namespace {

using audiotest::AudioScene;
using testing_support::ReadFile;
using testing_support::TempFolder;

// Writes WAV files with WavWriter or a recording AudioSystem and checks them by loading them as
// clips or by reading header fields and samples at byte offsets. The two helpers decode
// little-endian integers from the file's bytes. The recording tests start recording before the
// first frame, play sounds just ahead of chosen frames and finish before reading the file. Since
// each frame mixes 800 stereo frames, a sound's place in the file follows from its frame number.
uint32_t U32(const std::string& b, size_t at) {
    // The top byte is widened to uint32_t before the shift, as an int of 0x80 or more shifted by
    // 24 would run into the sign bit. Bytes 80 BB 00 00 give 0xBB80, which is 48000.
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
// Going through uint8_t keeps a low byte of 0x80 or more from being sign-extended over the high
// byte. Bytes 00 40 give 0x4000, which is 16384.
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
    // 2400 frames at 24000 Hz last 0.1 s, so about 4800 frames are due at 48000 Hz; the tolerance
    // of 0.002 s allows 96 of them.
    EXPECT_NEAR(clip->Seconds(), 0.1, 0.002);
    // Samples are interleaved, so frame f has its left sample at 2f and its right one at 2f + 1.
    // The middle frame lies far from both ends of the conversion.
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
    // The error string is reused; the earlier message names notes.wav, so it cannot satisfy the
    // next check by itself.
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
        // The one-shot starts before the eleventh frame is run, so that frame's block holds it
        // from its first sample.
        if (frame == 11) source.PlayOneShot(audiotest::Constant(0.5f, 100));
        runtime.Frame(audiotest::kFrame);
    }
    ASSERT_TRUE(audio.FinishRecording(error)) << error;
    const std::string wav = ReadFile(path);
    // A 44-byte header, then 30 blocks of 800 stereo frames at 4 bytes each: 96044 bytes in all.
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
    // Byte 99 * 4 + 2 is the right sample of the clip's hundredth and last frame; the next frame
    // must be silent.
    EXPECT_EQ(S16(wav, soundStart + 99 * 4 + 2), 16384);
    EXPECT_EQ(S16(wav, soundStart + 100 * 4), 0);
}

// The frame loop feeds the device: the recording is exactly the frames' (as with no device), and
// the device plays the very same samples, behind by its lead, to the last of them.
TEST_F(AudioScene, AFrameLoopFedDeviceRecordsItsFramesAndPlaysTheSameSamples) {
    TempFolder temp;
    const std::string played = (temp / "device.raw").string();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    // SDL takes its driver and output file from the environment, so both variables are set before
    // the device opens. They are removed afterwards so that later devices in this process do not
    // inherit them.
    audio.OpenDevice(engine::AudioSystem::Pull::FRAME_LOOP);
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_EQ(audio.DriverName(), "disk");
    const std::string path = (temp / "run.wav").string();
    std::string error;
    ASSERT_TRUE(audio.StartRecording(path, error)) << error;
    engine::AudioSource& source = NewSource();
    for (int frame = 1; frame <= 30; ++frame) {
        if (frame == 11) source.PlayOneShot(audiotest::Constant(0.5f, 100));
        if (frame == 29) source.PlayOneShot(audiotest::Constant(-0.25f, 2000));  // past the last frame
        runtime.Frame(audiotest::kFrame);
    }
    EXPECT_EQ(audio.FramesMixed(), 30 * 800);
    // The device lags behind the mixer, so what is still queued must be played out before its file
    // is read, or the last samples could be absent.
    audio.PlayOutQueued();
    ASSERT_TRUE(audio.FinishRecording(error)) << error;
    const std::string wav = ReadFile(path);
    ASSERT_EQ(wav.size(), 44u + 30u * 800u * 4u);
    const size_t soundStart = 44 + 10u * 800u * 4u;
    EXPECT_EQ(S16(wav, soundStart - 4), 0);
    EXPECT_EQ(S16(wav, soundStart), 16384);
    EXPECT_EQ(S16(wav, soundStart + 100 * 4), 0);
    // The device's floats: silence (its lead), the same 100 frames of 0.5, silence, then the 1600
    // frames of -0.25 the two last frames mixed; the clip's rest was never mixed, so never played.
    const std::string raw = ReadFile(played);
    // The bytes are copied into a vector of floats because a string's buffer need not be aligned
    // for float.
    std::vector<float> samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    const auto first = std::find_if(samples.begin(), samples.end(), [](float x) { return x != 0.0f; });
    ASSERT_NE(first, samples.end()) << "the device played nothing";
    // This index counts single samples, so halving it gives stereo frames. Ten silent blocks come
    // first, hence at least 8000 frames.
    const size_t at = static_cast<size_t>(first - samples.begin());
    EXPECT_GE(at / 2, 10u * 800u) << "the device played the sound before its frame";
    // Guards the range read below: 200 samples are the clip's 100 stereo frames, and the one after
    // them is read too.
    ASSERT_LT(at + 200, samples.size());
    EXPECT_TRUE(std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(at), samples.begin() + static_cast<std::ptrdiff_t>(at + 200),
                            [](float x) { return x == 0.5f; }));
    EXPECT_EQ(samples[at + 200], 0.0f);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), -0.25f), 2 * 1600) << "the last frames were played out";
    // 200 samples of the first clip and 3200 of the second make 3400; a block played twice or
    // dropped would change the count.
    EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [](float x) { return x != 0.0f; }), 200 + 2 * 1600);
}

TEST(WavWriter, AFolderThatIsNotThereIsAnErrorNamingThePath) {
    engine::WavWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Open("/nonexistent-folder/x.wav", 48000, 2, error));
    EXPECT_NE(error.find("/nonexistent-folder/x.wav"), std::string::npos) << error;
}

}  // namespace
