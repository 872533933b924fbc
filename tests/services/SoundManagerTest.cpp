// SoundManager on the game's own sound objects (app::BuildFeedback), each effect given a clip of
// its own constant level, so a mixed block shows which clips sound, on which source, how loud.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/FeedbackScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "services/FeedbackContent.h"
#include "services/SoundManager.h"

namespace {

using namespace pellimo;

// Far more frames than the single ones most tests mix, so a clip does not run out by itself before
// a test has listened to it.
constexpr size_t kClipFrames = 2000;

// Builds the sound objects in a runtime's scene and listens by mixing frames by hand. Every effect
// has its own constant level, and Level gives the value it should produce, so a test plays
// something, calls Heard and compares. Each Heard moves playback on by one frame.
class SoundManagerTest : public ::testing::Test {
  protected:
    SoundManagerTest() {
        // The listener volume is static and shared by the whole process, so it is set here and put
        // back in the destructor.
        engine::AudioListener::SetVolume(1.0f);
        auto config = std::make_shared<SoundConfig>();
        // Levels that are powers of two apart: any sum of them names its parts.
        float level = 1.0f / 4096.0f;
        for (const SoundConfigField& field : kSoundConfigFields) {
            (*config).*field.member = {Clip(level), 0.5f};
            // Stores what will be heard, the clip's level times its volume of 0.5: 1/8192 for the
            // first field, 1/4096 for the second. The order follows kSoundConfigFields, which
            // Level relies on.
            levels_.push_back(level * 0.5f);
            level *= 2.0f;
        }
        content_.sound = config;
        sound_ = app::BuildFeedback(runtime_.ActiveScene(), content_).sound;
    }
    ~SoundManagerTest() override { engine::AudioListener::SetVolume(1.0f); }

    // Two samples per frame, one for each channel, both at the same level.
    static std::shared_ptr<const engine::AudioClip> Clip(float level) {
        return engine::AudioClip::FromSamples("level", std::vector<float>(kClipFrames * 2, level));
    }
    // The level heard now (one frame mixed).
    float Heard() {
        // Starts at -1, which no clip gives, so a mix that wrote nothing could not pass for
        // silence.
        float out[2] = {-1, -1};
        audio_.Mixer().Mix(out, 1);
        return out[0];
    }
    float Level(const char* field) const {
        for (size_t i = 0; i < kSoundConfigFields.size(); ++i)
            if (std::string(kSoundConfigFields[i].name) == field) return levels_[i];
        // A misspelt field name fails the test instead of quietly comparing with 0.
        ADD_FAILURE() << field;
        return 0;
    }
    bool LongPlaying() const { return sound_->longPlayAudioSource->isPlaying(); }

    engine::Runtime runtime_;
    // Declared after the runtime it is built on.
    engine::AudioSystem audio_{runtime_};
    FeedbackContent content_;
    SoundManager* sound_ = nullptr;
    std::vector<float> levels_;
};

// Hearing exactly one clip's level proves that nothing else sounds, and the state of the long-play
// source tells which of the two sources carried it.
TEST_F(SoundManagerTest, EachEffectPlaysItsOwnClipOnItsSource) {
    struct Case {
        void (SoundManager::*play)();
        const char* clip;
        bool longPlay;
    };
    const Case cases[] = {
        {&SoundManager::PlayCommonHumanReachTarget, "commonHumanReachTarget", true},
        {&SoundManager::PlayGoldHumanReachTarget, "goldHumanReachTarget", false},
        {&SoundManager::PlayHumanReachExit, "humanReachExit", false},
        {&SoundManager::PlayOpenLevelCompleteScreen, "openLevelCompleteScreen", false},
        {&SoundManager::StartPlayLevelCompleteScreenFireworks, "fireworksLevelCompleteScreen", true},
        {&SoundManager::PlayAddCoinLevelCompleteScreen, "addCoinLevelCompleteScreen", false},
        {&SoundManager::PlayOpenGiftPreviewScreen, "openGiftPreviewScreen", false},
        {&SoundManager::PlayOpenGetRewardScreen, "openGetRewardScreen", false},
        {&SoundManager::PlayLadleCrashed, "ladleRedObstacleInteraction", false},
        {&SoundManager::PlayBonusLevelLadleBurst, "bonusLevelLadleBurst", false},
        {&SoundManager::PlayBonusLevelTitleBurst, "bonusLevelTitleBurst", false},
    };
    for (const Case& c : cases) {
        // Both sources are silenced before each case. Otherwise earlier one-shots would add to the
        // level, and fireworks would not start while the long-play source is busy.
        sound_->StopPlayLevelCompleteScreenFireworks();
        sound_->oneShotAudioSource->Stop();
        SoundManager& sound = *sound_;
        (sound.*c.play)();
        EXPECT_FLOAT_EQ(Heard(), Level(c.clip)) << c.clip;
        EXPECT_EQ(LongPlaying(), c.longPlay) << c.clip;
    }
}

TEST_F(SoundManagerTest, TwoCaughtHumansRestartTheJingleAndTwoEscapesOverlap) {
    sound_->PlayCommonHumanReachTarget();
    Heard();
    sound_->PlayCommonHumanReachTarget();
    // A single level, not double: the second jingle replaces the first.
    EXPECT_FLOAT_EQ(Heard(), Level("commonHumanReachTarget"));
    float rest[2 * kClipFrames];
    // After the restart one frame was heard, and 1998 more make 1999 of 2000, so one frame is
    // left. Without the restart all 2000 would be used up and the source would have stopped.
    audio_.Mixer().Mix(rest, static_cast<int>(kClipFrames - 2));
    EXPECT_TRUE(LongPlaying()) << "restarted one frame later, so it ends one frame later";
    sound_->StopPlayLevelCompleteScreenFireworks();

    sound_->PlayHumanReachExit();
    Heard();
    sound_->PlayHumanReachExit();
    // One-shots add up instead of replacing each other, hence twice the level.
    EXPECT_FLOAT_EQ(Heard(), 2 * Level("humanReachExit"));
}

TEST_F(SoundManagerTest, FireworksWaitForTheJingleAndTheJingleCutsThemShort) {
    sound_->PlayCommonHumanReachTarget();
    sound_->StartPlayLevelCompleteScreenFireworks();
    EXPECT_FLOAT_EQ(Heard(), Level("commonHumanReachTarget")) << "no fireworks while the jingle plays";
    // Despite its name this also stops the jingle, as both use the long-play source; only then can
    // the fireworks begin.
    sound_->StopPlayLevelCompleteScreenFireworks();
    sound_->StartPlayLevelCompleteScreenFireworks();
    EXPECT_FLOAT_EQ(Heard(), Level("fireworksLevelCompleteScreen"));
    sound_->StartPlayLevelCompleteScreenFireworks();  // already playing: not restarted, not doubled
    EXPECT_FLOAT_EQ(Heard(), Level("fireworksLevelCompleteScreen"));
    sound_->PlayCommonHumanReachTarget();
    EXPECT_FLOAT_EQ(Heard(), Level("commonHumanReachTarget"));
    sound_->StopPlayLevelCompleteScreenFireworks();
    EXPECT_FALSE(LongPlaying());
    EXPECT_EQ(Heard(), 0.0f);
}

TEST_F(SoundManagerTest, AOneShotSetsTheSourceVolumeFirstAndEarlierOnesKeepTheirs) {
    // A copy, so raising the volume leaves the config of the first shot untouched.
    auto loud = std::make_shared<SoundConfig>(*content_.sound);
    loud->humanReachExit.volume = 1.0f;
    sound_->PlayHumanReachExit();  // at 0.5
    sound_->soundConfig = loud;
    sound_->PlayHumanReachExit();  // at 1
    // Level already includes the volume 0.5, so the first shot counts once and the second, at
    // volume 1, twice: 3 in all. If the new source volume also reached the earlier shot, the sum
    // would be 4.
    EXPECT_FLOAT_EQ(Heard(), 3 * Level("humanReachExit"));
    EXPECT_FLOAT_EQ(sound_->oneShotAudioSource->Volume(), 1.0f);
}

// Covers two kinds of absence: a default config whose clips are unset, and no config at all. Both
// must give silence on either source, not a crash.
TEST_F(SoundManagerTest, NoConfigOrNoClipPlaysNothing) {
    auto silent = std::make_shared<SoundConfig>();
    sound_->soundConfig = silent;
    sound_->PlayLadleCrashed();
    sound_->PlayCommonHumanReachTarget();
    EXPECT_EQ(Heard(), 0.0f);
    sound_->soundConfig = nullptr;
    sound_->PlayBonusLevelTitleBurst();
    EXPECT_EQ(Heard(), 0.0f);
}

}  // namespace
