// The mixer and AudioSource: summing, replacing, isPlaying, the listener volume, one-shot volumes,
// the unscaled clock and the frame loop's exact block lengths.
#include <gtest/gtest.h>

#include "audio/AudioTestKit.h"
#include "engine/core/Time.h"

namespace {

using audiotest::AudioScene;
using audiotest::Constant;

// Plays constant-level clips through AudioSource and compares the mixed samples with sums worked
// out by hand. Most tests pull blocks with Mix, which also moves the voices forward, so the order
// and length of those calls decide what is left of a clip. Others run whole frames and look at the
// voice count or at the total mixed. The listener volume is shared by all sources and is put back
// to 1 by the fixture around each test.
TEST_F(AudioScene, OneShotsSumAndEachKeepsTheVolumeItStartedWith) {
    engine::AudioSource& source = NewSource();
    source.SetVolume(0.5f);
    source.PlayOneShot(Constant(0.25f, 4000));  // heard at 0.125
    source.SetVolume(1.0f);
    source.PlayOneShot(Constant(0.5f, 4000), 0.5f);  // heard at 0.25; the first stays at 0.125
    const std::vector<float> block = Mix(256);
    // 0.25 * 0.5 + 0.5 * 1.0 * 0.5 = 0.375. The block of 256 frames ends well inside both clips.
    for (float s : block) ASSERT_FLOAT_EQ(s, 0.375f);
    EXPECT_FALSE(source.isPlaying()) << "one-shots are not the main voice";
}

TEST_F(AudioScene, PlayReplacesTheMainVoiceAndItsVolumeAppliesLive) {
    engine::AudioSource& source = NewSource();
    source.SetClip(Constant(0.2f, 4000));
    source.Play();
    source.SetClip(Constant(0.4f, 4000));
    source.Play();
    EXPECT_EQ(audio.Mixer().PlayingVoices(), 1);
    // Were the first voice still mixed, this would be 0.2 + 0.4 = 0.6.
    EXPECT_FLOAT_EQ(Mix(64)[10], 0.4f);
    source.SetVolume(0.25f);
    // No new Play is needed: the running voice follows the source's volume, 0.4 * 0.25 = 0.1.
    EXPECT_FLOAT_EQ(Mix(64)[10], 0.1f);
}

TEST_F(AudioScene, IsPlayingFromPlayUntilTheLastSampleOrStop) {
    engine::AudioSource& source = NewSource();
    source.SetClip(Constant(0.1f, 1000));
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying()) << "before anything was mixed";
    // 999 of the clip's 1000 frames are used up, so the next block has one frame of sound and
    // three of silence. In it tail[0] is the left sample of the first frame and tail[2] that of
    // the second.
    Mix(999);
    EXPECT_TRUE(source.isPlaying());
    const std::vector<float> tail = Mix(4);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(tail[0], 0.1f);
    EXPECT_EQ(tail[2], 0.0f) << "nothing after the clip's end";
    source.Play();
    source.PlayOneShot(Constant(0.3f, 1000));
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    for (float s : Mix(16)) ASSERT_EQ(s, 0.0f) << "Stop stops the one-shots too";
}

TEST_F(AudioScene, ListenerZeroGivesExactZerosAndVoicesMoveOn) {
    engine::AudioSource& source = NewSource();
    source.SetClip(Constant(0.3f, 2000));
    source.Play();
    source.PlayOneShot(Constant(0.7f, 2000));
    EXPECT_FLOAT_EQ(Mix(100)[0], 1.0f);
    engine::AudioListener::SetVolume(0.0f);  // voices already playing go silent at once
    for (float s : Mix(1000)) ASSERT_EQ(s, 0.0f);
    EXPECT_TRUE(source.isPlaying());
    engine::AudioListener::SetVolume(0.5f);
    const std::vector<float> rest = Mix(1000);
    EXPECT_FLOAT_EQ(rest[0], 0.5f);
    // 1100 frames were already mixed, so 900 of the 2000 remain and index 1800 is the left sample
    // of the first frame past the end.
    EXPECT_EQ(rest[2 * 900], 0.0f) << "time went on while muted: 100 + 1000 + 900 frames is the end";
}

TEST_F(AudioScene, DisablingOrDestroyingTheSourceStopsIt) {
    engine::AudioSource& a = NewSource("A");
    engine::AudioSource& b = NewSource("B");
    a.SetClip(Constant(0.1f, 48000));
    a.Play();
    b.PlayOneShot(Constant(0.1f, 48000));
    a.gameObject().SetActive(false);
    engine::Destroy(&b.gameObject());
    // One frame mixes only 800 of each clip's 48000 frames, so a count of zero cannot come from
    // clips running out.
    runtime.Frame(audiotest::kFrame);
    EXPECT_EQ(audio.Mixer().PlayingVoices(), 0);
}

TEST_F(AudioScene, EveryVoiceBusyTakesTheOldest) {
    engine::AudioSource& source = NewSource();
    for (int i = 0; i < engine::AudioMixer::kMaxVoices; ++i) source.PlayOneShot(Constant(0.01f, 4000));
    source.SetClip(Constant(0.5f, 4000));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(audio.Mixer().PlayingVoices(), engine::AudioMixer::kMaxVoices);
    // One quiet voice gave way to the loud one. Dropping the new voice instead would leave only
    // the quiet sum, without the 0.5. The tolerance covers rounding over many additions.
    EXPECT_NEAR(Mix(8)[0], 0.5f + 0.01f * (engine::AudioMixer::kMaxVoices - 1), 1e-5f);
}

TEST_F(AudioScene, FrameLoopMixesExactlyItsUnscaledTimeAlsoWhilePaused) {
    engine::AudioSource& source = NewSource();
    source.SetClip(Constant(0.1f, 3 * audiotest::kFramesPerFrame));
    source.Play();
    engine::Time::SetTimeScale(0.0f);  // the game paused: sound goes on
    runtime.Frame(audiotest::kFrame);
    EXPECT_EQ(audio.FramesMixed(), audiotest::kFramesPerFrame);
    runtime.Frame(audiotest::kFrame);
    EXPECT_TRUE(source.isPlaying());
    runtime.Frame(audiotest::kFrame);
    EXPECT_FALSE(source.isPlaying()) << "three frames of unscaled time played the clip out";
    for (int i = 0; i < 597; ++i) runtime.Frame(audiotest::kFrame);
    EXPECT_EQ(audio.FramesMixed(), 600 * audiotest::kFramesPerFrame);
    // Frames of a third of a sample each: the total, rounded, is what has been mixed.
    const int64_t base = 600 * audiotest::kFramesPerFrame;
    // Each call adds 48000 / 144000 = 1/3 of a sample. The running totals 1/3, 2/3 and 1 round to
    // 0, 1 and 1; rounding each frame on its own would never add a sample.
    runtime.Frame(1.0 / 144000.0);
    EXPECT_EQ(audio.FramesMixed(), base);
    runtime.Frame(1.0 / 144000.0);
    EXPECT_EQ(audio.FramesMixed(), base + 1);
    runtime.Frame(1.0 / 144000.0);
    EXPECT_EQ(audio.FramesMixed(), base + 1);
}

TEST_F(AudioScene, NoClipOrAnEmptyOnePlaysNothing) {
    engine::AudioSource& source = NewSource();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    source.SetClip(engine::AudioClip::FromSamples("empty", {}));
    source.Play();
    // A null clip is accepted and starts no voice, just like a missing or an empty one.
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio.Mixer().PlayingVoices(), 0);
}

}  // namespace
