// Getting up after a fall, on a small field with the ladle states installed and no ladle: the
// stand-up side, the blend's end on the ground, the pull that lets go of gravity, and the checks
// that keep a fallen human from hanging its wave.
#include <cmath>
#include <string>
#include <vector>

#include "HumanTestKit.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "humans/ExitController.h"
#include "humans/HumanController.h"
#include "humans/BonePosition.h"
#include "humans/HumanLadleStates.h"
#include "support/CensusCheck.h"

namespace pellimo::testing {
namespace {

class HumanRecovery : public ::testing::Test {
  protected:
    HumanRecovery() {
        HumanController::SetLadleStates([](HumanController& h) { return MakeLadleStates(h); });
    }
    ~HumanRecovery() override {
        HumanController::SetLadleStates(nullptr);
        engine::Log::SetSink(nullptr);
    }

    // One human at (0, 0, 4), exits far up the field.
    std::unique_ptr<FieldScenario> Field(std::shared_ptr<FieldContent> field = MakeFieldContent()) {
        auto wave = MakeWave({{0.0f, 0.0f, 4.0f}});
        wave->exits = {{{0.0f, 0.0f, 14.0f}}};
        return std::make_unique<FieldScenario>(FieldSetup(wave, false, std::move(field)));
    }
    static void KnockOff(HumanController& h, RunStateSwitchStrategy s) {
        h.SetRunStateSwitchStrategy(s);
        h.ChangeState(HumanState::RAGDOLL_OUTSIDE_LADLE);
    }
};

TEST_F(HumanRecovery, TheSideLyingOnPicksTheStandUpClip) {
    const std::vector<std::pair<float, std::string>> rows = {{0.0f, "stand_up_back"},
                                                             {89.9f, "stand_up_back"},
                                                             {90.0f, "stand_up_face"},
                                                             {180.0f, "stand_up_face"}};
    for (const auto& [angle, clip] : rows)
        EXPECT_EQ(HumanBlendToAnim::StandUpAnimationFor(angle), clip) << angle;
}

TEST_F(HumanRecovery, AKnockedOffHumanLiesItsTimeBlendsEndsOnTheGroundAndStandsUp) {
    for (const float blendTime : {0.5f, 0.0f}) {
        SCOPED_TRACE(blendTime);
        auto field = MakeFieldContent();
        auto config = std::make_shared<HumanConfig>(*field->commonHuman);
        config->blendTime = blendTime;
        field->commonHuman = config;
        auto s = Field(field);
        HumanController& h = *s->Humans().at(0);
        h.transform().Translate({0.0f, 0.6f, 0.0f});  // it falls to the ground from there
        KnockOff(h, RunStateSwitchStrategy::TIME);
        const double knocked = engine::Time::GameTime();
        s->Frames(1);
        EXPECT_FALSE(h.rbs[0]->IsKinematic());
        ASSERT_TRUE(s->FramesUntil(
            [&] {
                return h.CurrentState() == HumanState::BLEND_TO_ANIM ||
                       h.CurrentState() == HumanState::STANDING_UP;
            },
            120));
        EXPECT_NEAR(engine::Time::GameTime() - knocked, config->timeThresholdToStartRun,
                    1.5 / 60.0);
        ASSERT_TRUE(
            s->FramesUntil([&] { return h.CurrentState() == HumanState::STANDING_UP; }, 60));
        // Whatever height the body came to rest at, the root ends the blend on the ground, with the
        // animator back on and the bodies following it again.
        EXPECT_EQ(h.transform().Position().y, 0.0f);
        EXPECT_TRUE(h.animator->Enabled());
        EXPECT_TRUE(h.rbs[0]->IsKinematic());
        ASSERT_TRUE(s->FramesUntil([&] { return h.CurrentState() == HumanState::RUN; }, 150));
    }
}

// The heading [degrees] of the hips' spine on the ground plane.
float SpineHeading(const HumanController& h) {
    const engine::Vector3 spine = h.bonePositions.at(0)->transform().Up();
    return glm::degrees(std::atan2(spine.x, spine.z));
}

float Turned(float from, float to) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}

// A figure lying flat on its back or its face, its head towards any heading, gets up without
// swivelling on the ground (it turned about 90 degrees: the side test and the facing read the
// hips' axes the other way round) and without a jump from the blend's last frame into the
// stand-up clip (the blend raised the hips to standing height, the clip starts them lying).
TEST_F(HumanRecovery, GettingUpNeitherSwivelsNorJumpsIntoTheClip) {
    struct Row {
        float pitch;    // degrees about x: -90 lies on its back, 90 on its face
        float heading;  // degrees about y
        const char* clip;
    };
    for (const Row& row : {Row{-90.0f, 0.0f, "stand_up_back"}, Row{-90.0f, 135.0f, "stand_up_back"},
                           Row{90.0f, 40.0f, "stand_up_face"}, Row{90.0f, -100.0f, "stand_up_face"}}) {
        SCOPED_TRACE(std::to_string(row.pitch) + " " + std::to_string(row.heading));
        std::shared_ptr<HumanBlendToAnim> blend;
        HumanController::SetLadleStates([&blend](HumanController& human) {
            LadleStates states = MakeLadleStates(human);
            blend = std::dynamic_pointer_cast<HumanBlendToAnim>(states.blendToAnim);
            return states;
        });
        auto s = Field();
        HumanController& h = *s->Humans().at(0);
        h.transform().SetPositionAndRotation(
            {0.0f, 0.08f, 4.0f}, engine::EulerDegrees(0.0f, row.heading, 0.0f) *
                                     engine::EulerDegrees(row.pitch, 0.0f, 0.0f));
        s->Frames(1);
        KnockOff(h, RunStateSwitchStrategy::TIME);
        ASSERT_TRUE(s->FramesUntil(
            [&] { return h.CurrentState() == HumanState::BLEND_TO_ANIM; }, 120));
        ASSERT_NE(blend, nullptr);
        EXPECT_EQ(blend->StandUpAnimationName(), row.clip);
        const float heading = SpineHeading(h);
        float turned = 0.0f;
        std::vector<engine::Vector3> last;
        while (h.CurrentState() == HumanState::BLEND_TO_ANIM) {
            turned = std::max(turned, Turned(heading, SpineHeading(h)));
            last.clear();
            for (BonePosition* b : h.bonePositions) last.push_back(b->transform().Position());
            s->Frames(1);
            ASSERT_LT(engine::Time::GameTime(), 30.0) << "the blend never ended";
        }
        ASSERT_EQ(h.CurrentState(), HumanState::STANDING_UP);
        EXPECT_LT(turned, 10.0f) << "degrees the hips swivelled on the ground";
        float jump = 0.0f;
        for (size_t i = 0; i < last.size(); ++i)
            jump = std::max(jump, glm::length(h.bonePositions[i]->transform().Position() - last[i]));
        EXPECT_LT(jump, 0.05f) << "the most a bone moved into the clip's first frame";
    }
}

TEST_F(HumanRecovery, ARagdollThatNeverComesToRestGetsUpAfterThreeSeconds) {
    auto s = Field();
    HumanController& h = *s->Humans().at(0);
    KnockOff(h, RunStateSwitchStrategy::VELOCITY);
    const double knocked = engine::Time::GameTime();
    ASSERT_TRUE(s->FramesUntil(
        [&] {
            h.rbs[0]->SetVelocity({1.0f, 0.0f, 0.0f});  // kept rolling
            return h.CurrentState() != HumanState::RAGDOLL_OUTSIDE_LADLE;
        },
        240));
    EXPECT_EQ(h.CurrentState(), HumanState::BLEND_TO_ANIM);
    EXPECT_NEAR(engine::Time::GameTime() - knocked, HumanRagdollOutsideLadle::MAX_RAGDOLL_SECONDS,
                1.5 / 60.0);
}

TEST_F(HumanRecovery, AStaleStandUpEndEventChangesNothing) {
    auto s = Field();
    HumanController& h = *s->Humans().at(0);
    KnockOff(h, RunStateSwitchStrategy::TIME);
    h.OnStandUpAnimationEnd();
    EXPECT_EQ(h.CurrentState(), HumanState::RAGDOLL_OUTSIDE_LADLE);
}

TEST_F(HumanRecovery, LeavingAPullTurnsGravityBackOn) {
    auto s = Field();
    HumanController& h = *s->Humans().at(0);
    ExitController* exit = s->Runtime().FindObjectOfType<ExitController>();
    ASSERT_NE(exit, nullptr);
    h.SwitchToGravityState(exit);
    s->Frames(1);
    EXPECT_FALSE(h.rbs[0]->UseGravity());
    EXPECT_FALSE(h.rbs[1]->UseGravity());
    KnockOff(h, RunStateSwitchStrategy::TIME);  // any next state: here it tumbles
    EXPECT_TRUE(h.rbs[0]->UseGravity());
    EXPECT_TRUE(h.rbs[1]->UseGravity());
}

TEST_F(HumanRecovery, AHumanFallenOffTheFieldIsRemovedAsEscapedOnce) {
    auto s = Field();
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view m) {
        if (m.find("fell off the field") != std::string_view::npos) lines.emplace_back(m);
    });
    HumanController& h = *s->Humans().at(0);
    KnockOff(h, RunStateSwitchStrategy::VELOCITY);
    s->Frames(2);
    for (engine::Rigidbody* rb : h.rbs) rb->transform().Translate({0.0f, -3.0f, 0.0f});
    s->Frames(10);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(s->Census().escaped, 1);
    EXPECT_EQ(s->Census().caught, 0);
    EXPECT_EQ(s->Level().HumanCount(), 0);
    testsupport::ExpectEveryHumanCountedOnce(s->Census());
}

TEST_F(HumanRecovery, GettingUpOffTheMeshWarpsWithinThreeUnitsElseEscapes) {
    struct Row {
        float x;  // where it gets up; the mesh ends at x = 6.5
        bool placed;
    };
    for (const Row& row : {Row{8.0f, true}, Row{12.0f, false}}) {
        SCOPED_TRACE(row.x);
        auto s = Field();
        HumanController& h = *s->Humans().at(0);
        h.ChangeState(HumanState::STANDING_UP);
        h.navigationAgent->SetEnabled(false);
        h.transform().SetPosition({row.x, 0.0f, 5.0f});
        h.OnStandUpAnimationEnd();
        EXPECT_EQ(h.IsLeaving(), !row.placed);
        s->Frames(1);
        EXPECT_EQ(s->Census().escaped, row.placed ? 0 : 1);
        testsupport::ExpectEveryHumanCountedOnce(s->Census());
        if (row.placed) {
            EXPECT_EQ(h.CurrentState(), HumanState::RUN);
            EXPECT_TRUE(h.navigationAgent->IsOnNavMesh());
            EXPECT_LE(h.transform().Position().x, 6.5f + 1e-3f);
        }
    }
}

}  // namespace
}  // namespace pellimo::testing
