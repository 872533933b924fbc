// Animator: parameters, the state graph, start offsets, bone sampling, events, Rebind, the UI
// flavour and the update modes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Drives an Animator through whole runtime frames of fixed length and checks the state, pose,
// parameters, events and log messages that result. The fixture's MakeHuman puts a controller, by
// default the graph of HumanController, on a small three-level skeleton beside an event receiver.
// A test sets parameters, lets Frames advance the time, then reads the animator, a bone or the
// receiver's log. A parameter set between frames shows its effect on the state in a later frame,
// so the frame counts are part of what is tested. The two tests at the end work without the
// fixture: one validates graphs that never run, the other adds an Animator where no
// AnimationSystem exists.
constexpr float kFrame = 1.0f / 60.0f;

// Turns the forward axis by `q` and measures its angle in the ground plane, in degrees from -180
// to 180. A quarter turn about the vertical takes (0, 0, 1) to (1, 0, 0), and atan2(1, 0) gives
// 90.
float YawOf(const Quaternion& q) {
    const Vector3 f = q * Vector3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// A clip that turns `bone` about the vertical from 0 to `degrees` over `length` seconds.
std::shared_ptr<AnimationClip> TurnClip(const char* name, const char* bone, float degrees, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    AnimationTrack& t = clip->AddTrack(bone);
    // Poses between the two keys are interpolated, so the yaw grows evenly with time: 80 degrees
    // over 0.8 s stands at 40 after 0.4 s. Tests below rely on such midpoints.
    t.rotations = {{0.0f, kIdentityRotation}, {length, EulerDegrees(0, degrees, 0)}};
    return clip;
}

// The human's controller: Idle <-> Run on bool "run", any state -> StandUp on its trigger, StandUp
// back to Run at its end; Run starts at the float "offset".
std::shared_ptr<AnimatorController> HumanController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("offset", AnimatorParameterType::FLOAT);
    c->AddParameter("run", AnimatorParameterType::BOOL);
    c->AddParameter("idle", AnimatorParameterType::TRIGGER);
    c->AddParameter("stand_up_face", AnimatorParameterType::TRIGGER);
    // No transition reads this parameter. Its default is not zero, so a test can tell a declared
    // default from a plain zero.
    c->AddParameter("lane", AnimatorParameterType::INT).defaultInt = 2;
    c->AddState("Idle", TurnClip("idle", "Spine", 10, 1.0f, true));
    c->AddState("Run", TurnClip("run", "Spine", 80, 0.8f, true)).cycleOffsetParameter = "offset";
    auto standUp = TurnClip("stand_up", "Spine", 40, 1.0f, false);
    // The event lies exactly on the clip's last instant, the same moment at which the exit time
    // below lets the state go. The event must be delivered although the state is being left.
    standUp->AddEvent(1.0f, "OnStandUpAnimationEnd");
    c->AddState("StandUp", standUp);
    c->AddTransition("Idle", "Run").conditions = {{AnimatorConditionMode::IF, "run"}};
    c->AddTransition("Run", "Idle").conditions = {{AnimatorConditionMode::IF, "idle"}};
    // An empty source name means any state, so the trigger interrupts Idle and Run alike.
    c->AddTransition("", "StandUp").conditions = {{AnimatorConditionMode::IF, "stand_up_face"}};
    // This transition has no condition; the exit time alone leads out. StandUp therefore ends in
    // Run even while "run" is false, and from there Idle is reached by the "idle" trigger.
    AnimatorTransition& back = c->AddTransition("StandUp", "Run");
    back.hasExitTime = true;
    // Exit times are in passes of the clip, not seconds: 1.0 is the end of the first pass,
    // whatever the clip's length.
    back.exitTime = 1.0f;
    return c;
}

// Receives the events of the test clips and keeps their names in the order of arrival. Both
// handler forms are used: one without arguments, and one that takes the event to read its float.
class EventLog : public Component, public AnimationEventReceiver {
public:
    std::vector<std::string> calls;
    float lastFloat = 0.0f;
    std::function<void()> onStandUpEnd;
    void RegisterAnimationEvents(AnimationEventTable& t) override {
        t.Add("OnStandUpAnimationEnd", [this] {
            calls.push_back("OnStandUpAnimationEnd");
            // The hook runs after the name is recorded, so a hook that throws or changes the
            // animator still leaves its call in the log.
            if (onStandUpEnd) onStandUpEnd();
        });
        t.Add("OnStep", [this](const AnimationEvent& e) {
            calls.push_back("OnStep");
            lastFloat = e.floatParameter;
        });
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : system(runtime) {}

    // A human: root, "Hips", "Hips/Spine"; an Animator and an event receiver on the root.
    Animator& MakeHuman(std::shared_ptr<const AnimatorController> controller = HumanController()) {
        GameObject& root = runtime.ActiveScene().CreateGameObject("Human");
        GameObject& hips = root.CreateChild("Hips");
        hips.CreateChild("Spine");
        // `events` follows the human made last. A test that makes two humans can no longer reach
        // the first one's log through it.
        events = &root.AddComponent<EventLog>();
        Animator& a = root.AddComponent<Animator>();
        a.SetController(std::move(controller));
        return a;
    }
    // Looks the bone up anew on each call and dereferences the result unchecked, so "Hips/Spine"
    // must exist at that moment. Do not call it between destroying the bone and creating its
    // replacement.
    static Transform& Spine(Animator& a) { return *a.transform().Find("Hips/Spine"); }
    // Advances the game by n frames of dt seconds each; at the default step, 60 frames make one
    // second.
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }

    // The runtime is declared before the system because the system is constructed from it; members
    // are built in this order and destroyed in reverse.
    Runtime runtime;
    AnimationSystem system;
    EventLog* events = nullptr;
};

TEST_F(AnimatorTest, ParametersKeepTheirValuesByNameAndById) {
    Animator& a = MakeHuman();
    EXPECT_EQ(a.GetInteger("lane"), 2) << "declared default";
    a.SetFloat("offset", 0.75f);
    // Values are written by id and read by name here, and the other way round for "offset", so
    // both forms must reach the same parameter.
    a.SetBool(Animator::StringToHash("run"), true);
    a.SetInteger("lane", -3);
    EXPECT_EQ(a.GetFloat(Animator::StringToHash("offset")), 0.75f);
    EXPECT_TRUE(a.GetBool("run"));
    EXPECT_EQ(a.GetInteger("lane"), -3);
    a.SetTrigger("idle");
    EXPECT_TRUE(a.IsTriggerSet("idle"));
    a.ResetTrigger("idle");
    EXPECT_FALSE(a.IsTriggerSet("idle"));
    EXPECT_TRUE(a.HasParameter("stand_up_face"));
    EXPECT_FALSE(a.HasParameter("jump"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterWarnsByNameAndChangesNothing) {
    Animator& a = MakeHuman();
    LogCapture log;
    a.SetFloat("jump", 1.0f);
    a.SetFloat("run", 1.0f);  // a bool
    // "offset" is a float, so reading it as an integer yields 0 and gives the third warning; the
    // two SetFloat calls above give the others.
    EXPECT_EQ(a.GetInteger("offset"), 0);
    EXPECT_FALSE(a.GetBool("run"));
    EXPECT_EQ(log.Count(LogLevel::WARNING), 3) << "the valid GetBool does not warn";
    EXPECT_TRUE(log.Contains("Animator on 'Human': SetFloat of parameter 'jump', which does not exist"));
    EXPECT_TRUE(log.Contains("SetFloat of parameter 'run', which is a bool parameter"));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

TEST_F(AnimatorTest, TransitionsFollowBoolsTriggersAndExitTime) {
    Animator& a = MakeHuman();
    // The first frame starts the graph in Idle, the state added first, as the controller names no
    // default state.
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    a.SetTrigger("idle");  // only Run -> Idle tests it: it waits, set, until that transition can fire
    a.SetBool("run", true);
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "Run");
    EXPECT_TRUE(a.IsTriggerSet("idle"));
    // One transition is taken per frame here. The frame before went from Idle to Run and left the
    // trigger alone; this one finds it set while in Run and goes back to Idle.
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "Idle") << "the waiting trigger fires from Run";
    EXPECT_FALSE(a.IsTriggerSet("idle")) << "consumed by the transition";
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "Run") << "run is still true";

    a.SetTrigger("stand_up_face");
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "StandUp");
    EXPECT_FALSE(a.IsTriggerSet("stand_up_face"));
    // StandUp was entered at time 0 in the frame before, so 30 frames reach 0.5 s of its 1 s clip.
    // The 40 frames after that pass the end and leave some time in Run.
    Frames(30);
    EXPECT_EQ(a.CurrentStateName(), "StandUp");
    Frames(40);
    EXPECT_EQ(a.CurrentStateName(), "Run") << "back to Run once the stand-up clip has played out";
}

TEST_F(AnimatorTest, ClipsPoseBonesFoundByNameOrPath) {
    auto c = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>("wave", 1.0f, false);
    clip->AddTrack("Spine").rotations = {{0.0f, kIdentityRotation}, {1.0f, EulerDegrees(0, 90, 0)}};
    // "Spine" and "Hips/Spine" name the same bone, once by name and once by path. One track
    // carries rotation and the other position, so both can be checked on it without one
    // overwriting the other.
    clip->AddTrack("Hips/Spine").positions = {{0.0f, Vector3(0, 1, 0)}, {1.0f, Vector3(0, 3, 0)}};
    // An empty track path addresses the animator's own object.
    clip->AddTrack("").scales = {{0.0f, Vector3(1)}, {1.0f, Vector3(2)}};
    clip->AddTrack("Tail").rotations = {{0.0f, kIdentityRotation}};
    c->AddState("Wave", clip);
    // The capture is opened before the animator exists, so the warning about "Tail" is caught
    // whether it comes at set-up or in a frame.
    LogCapture log;
    Animator& a = MakeHuman(c);
    Frames(30);  // 0.5 s
    // Halfway through the clip each channel is halfway between its keys: yaw 45 of 90, height 2
    // between 1 and 3, scale 1.5 between 1 and 2.
    EXPECT_NEAR(YawOf(Spine(a).LocalRotation()), 45.0f, 0.5f);
    EXPECT_NEAR(Spine(a).LocalPosition().y, 2.0f, 0.02f);
    EXPECT_NEAR(a.transform().LocalScale().x, 1.5f, 0.01f);
    EXPECT_TRUE(log.Contains("clip 'wave' animates 'Tail', which is not under the object"));
    Frames(60);
    EXPECT_NEAR(YawOf(Spine(a).LocalRotation()), 90.0f, 0.01f) << "a finished clip holds its last key";
}

TEST_F(AnimatorTest, StartOffsetComesFromTheFloatParameter) {
    Animator& first = MakeHuman();
    Animator& second = MakeHuman();
    first.SetFloat("offset", 0.0f);
    second.SetFloat("offset", 0.5f);
    first.SetBool("run", true);
    second.SetBool("run", true);
    Frames(1);  // both enter Run this frame, at their offsets
    ASSERT_EQ(second.CurrentStateName(), "Run");
    // The frame that enters a state does not also advance it, so the normalized time is still
    // exactly the offset: 0 for one human, 0.5 for the other.
    EXPECT_NEAR(first.CurrentNormalizedTime(), 0.0f, 1e-4f);
    EXPECT_NEAR(second.CurrentNormalizedTime(), 0.5f, 1e-4f);
    // The offset counts in passes of the clip: 0.5 of the 80 degree turn is 40.
    EXPECT_NEAR(YawOf(Spine(second).LocalRotation()), 40.0f, 0.5f);
    // Six frames are 0.1 s, or 0.125 of the 0.8 s clip. Both humans advance by that much and
    // neither wraps, so the gap of 0.5 remains.
    Frames(6);
    EXPECT_NEAR(second.CurrentNormalizedTime() - first.CurrentNormalizedTime(), 0.5f, 1e-3f) << "not in lockstep";
}

TEST_F(AnimatorTest, EventIsCalledOncePerPassThroughItsClip) {
    auto c = std::make_shared<AnimatorController>();
    auto loop = std::make_shared<AnimationClip>("run", 0.5f, true);
    loop->AddEvent(0.25f, "OnStep", 7.5f);
    c->AddState("Run", loop);
    MakeHuman(c);
    // The event falls at 0.25, 0.75, 1.25 and 1.75 s.
    Frames(120);  // 2 s: four passes
    EXPECT_EQ(events->calls.size(), 4u);
    EXPECT_EQ(events->lastFloat, 7.5f);
    events->calls.clear();
    // Time goes on from 2.0 to 2.9 s, with the event due at 2.25 and 2.75 s. No frame lands on
    // either moment, so events must be found by the span a frame covers.
    Frames(3, 0.3f);  // long frames: 0.9 s covers the event's time in each of two passes
    EXPECT_EQ(events->calls.size(), 2u);
}

TEST_F(AnimatorTest, EventAtTheEndOfALoopFiresOncePerPassWhenFramesMeetTheLoopExactly) {
    auto c = std::make_shared<AnimatorController>();
    auto loop = std::make_shared<AnimationClip>("run", 0.5f, true);
    loop->AddEvent(0.5f, "OnStep");
    c->AddState("Run", loop);
    MakeHuman(c);
    // Steps of 0.125 and 0.25 s are exact in binary, so frames hit the loop boundary without
    // rounding. There the end of one pass is also the start of the next, and the event must count
    // once: at 0.5 and 1.0 s here, at 1.5 and 2.0 s below.
    Frames(9, 0.125f);  // 1.125 s in frames that land on each loop boundary: two passes have ended
    EXPECT_EQ(events->calls.size(), 2u);
    events->calls.clear();
    Frames(4, 0.25f);  // to 2.125 s: the third and fourth pass have ended
    EXPECT_EQ(events->calls.size(), 2u);
}

TEST_F(AnimatorTest, EndEventOfAHeldClipFiresOnceAndMayChangeTheState) {
    Animator& a = MakeHuman();
    a.SetTrigger("stand_up_face");
    int ends = 0;
    // Runs in the middle of the animator's own event dispatch, so it shows that setting a
    // parameter from a handler is allowed. It holds local variables by reference and must not be
    // called after the test body ends.
    events->onStandUpEnd = [&] {
        ++ends;
        a.SetBool("run", false);
    };
    // 150 frames are 2.5 s, well past the 1 s clip, so a repeated end event would show up in the
    // count.
    Frames(150);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(events->calls, std::vector<std::string>{"OnStandUpAnimationEnd"});
}

// A show animation whose end leaves for the next state by its exit time: a frame that lands on the
// clip's end exactly still reaches the end event before the state is left (it was lost).
TEST_F(AnimatorTest, EndEventFiresWhenTheExitTimeLeavesTheStateOnTheClipsLastFrame) {
    auto c = std::make_shared<AnimatorController>();
    auto show = std::make_shared<AnimationClip>("show", 0.5f, false);
    show->AddEvent(0.5f, "OnStandUpAnimationEnd");
    c->AddState("Show", show);
    c->AddState("Shown", std::make_shared<AnimationClip>("shown", 1.0f, true));
    AnimatorTransition& next = c->AddTransition("Show", "Shown");
    next.hasExitTime = true;
    next.exitTime = 1.0f;
    Animator& a = MakeHuman(c);
    Frames(4, 0.125f);  // 0.5 s in frames that land on the clip's end
    EXPECT_EQ(a.CurrentStateName(), "Shown");
    EXPECT_EQ(events->calls, std::vector<std::string>{"OnStandUpAnimationEnd"});
    // Another second in "Shown", whose clip has no events, shows that the end event is not
    // delivered a second time after the state has been left.
    Frames(8, 0.125f);
    EXPECT_EQ(events->calls.size(), 1u);
}

TEST_F(AnimatorTest, EventWithoutReceiverIsAnErrorNamingIt) {
    auto c = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>("fade", 0.2f, false);
    clip->AddEvent(0.1f, "OnFadeAnimationEnd");
    c->AddState("Fade", clip);
    GameObject& label = runtime.ActiveScene().CreateGameObject("Label");
    label.AddComponent<Animator>().SetController(c);
    LogCapture log;
    // About 0.33 s: the event at 0.1 s is passed once and the clip does not loop, hence exactly
    // one error.
    Frames(20);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains("Animator on 'Label': event 'OnFadeAnimationEnd' of clip 'fade' has no receiver"));
}

TEST_F(AnimatorTest, AThrowingEventMethodIsLoggedAndTheAnimatorGoesOn) {
    Animator& a = MakeHuman();
    events->onStandUpEnd = [] { throw std::runtime_error("boom"); };
    a.SetTrigger("stand_up_face");
    LogCapture log;
    // 1.5 s covers the end of the clip, where the handler throws and the exit time falls due
    // together.
    Frames(90);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains("'Human'"));
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(a.CurrentStateName(), "Run") << "the exit-time transition still follows";
}

// Records "<who>:<event>" for the events "A", "B" and "C"; `on` runs after each record.
class NamedReceiver : public Component, public AnimationEventReceiver {
public:
    std::string who;
    // Must be set before the first event arrives, because the handlers write through it without a
    // check.
    std::vector<std::string>* log = nullptr;
    std::function<void(const std::string&)> on;
    void RegisterAnimationEvents(AnimationEventTable& t) override {
        for (const char* name : {"A", "B", "C"}) {
            // `name` is a pointer to a string literal, so the copy held by the handler stays valid
            // after the loop.
            t.Add(name, [this, name] {
                log->push_back(who + ":" + name);
                if (on) on(name);
            });
        }
    }
};

// The animator reuses its event and receiver lists from frame to frame; a handler that adds a
// receiver, evaluates the animator again (firing more events) and rebinds must not disturb the
// dispatch it runs in: the rest of its batch goes to the receivers it started with, the nested
// events are delivered at once and to the new receiver too, and the next frame sees both.
TEST_F(AnimatorTest, AHandlerMayAddReceiversEvaluateAndRebindWhileEventsAreDispatched) {
    auto c = std::make_shared<AnimatorController>();
    auto loop = std::make_shared<AnimationClip>("loop", 1.0f, true);
    loop->AddEvent(0.1f, "A");
    loop->AddEvent(0.2f, "B");
    loop->AddEvent(0.6f, "C");
    c->AddState("Loop", loop);
    GameObject& o = runtime.ActiveScene().CreateGameObject("Panel");
    std::vector<std::string> log;
    auto& first = o.AddComponent<NamedReceiver>();
    first.who = "first";
    first.log = &log;
    Animator& a = o.AddComponent<Animator>();
    a.SetController(c);
    // The rebind restarts the clip, so "A" arrives again in the next frame. Without this guard the
    // handler would add another receiver and rebind once more.
    bool once = true;
    first.on = [&](const std::string& name) {
        if (name != "A" || !once) return;
        once = false;
        auto& late = o.AddComponent<NamedReceiver>();
        late.who = "late";
        late.log = &log;
        a.Evaluate(0.5f);  // 0.5 s to 1.0 s: "C"
        a.Rebind();        // replaces the receiver list whose method is running
    };
    LogCapture quiet;
    Frames(1, 0.5f);
    // The frame covers 0 to 0.5 s and gathers "A" and "B". While "A" is handled, the nested
    // Evaluate delivers "C" to both receivers; then the outer batch resumes with "B", which goes
    // to the first one alone.
    EXPECT_EQ(log, (std::vector<std::string>{"first:A", "first:C", "late:C", "first:B"}));
    log.clear();
    Frames(1, 0.5f);  // the rebind restarted the clip: "A" and "B" again, to both
    EXPECT_EQ(log, (std::vector<std::string>{"first:A", "late:A", "first:B", "late:B"}));
    EXPECT_EQ(quiet.Count(LogLevel::ERROR), 0);
}

TEST_F(AnimatorTest, RebindFindsNewBonesAndRestartsTheGraph) {
    Animator& a = MakeHuman();
    a.SetFloat("offset", 0.25f);
    a.SetBool("run", true);
    Frames(10);
    ASSERT_EQ(a.CurrentStateName(), "Run");
    // The skeleton is rebuilt (a new "Spine" bone); the old binding points at nothing.
    Transform& hips = *a.transform().Find("Hips");
    // A frame runs between this and the creation of the new bone, so the animator also has to step
    // while the skeleton has no "Spine".
    Destroy(&Spine(a).gameObject());
    Frames(1);
    GameObject& newSpine = hips.gameObject().CreateChild("Spine");
    // The new bone has the same name and path as the old one, yet stays unposed: tracks are
    // matched to bones when binding, not in each frame.
    Frames(5);
    EXPECT_EQ(newSpine.transform.LocalRotation(), kIdentityRotation) << "not bound before Rebind";

    // Set just before the rebind to show that it is dropped. Had it survived, it would send the
    // animator from Run back to Idle a frame after Run is entered again.
    a.SetTrigger("idle");
    a.Rebind();
    EXPECT_FALSE(a.IsTriggerSet("idle")) << "triggers are cleared";
    EXPECT_EQ(a.GetFloat("offset"), 0.25f) << "values are kept";
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "Run") << "default state Idle, then on to Run as run holds";
    // Run starts again at 0.25 of its 80 degree turn, about 20 degrees, so a bound bone is far
    // past the 1 degree limit.
    Frames(5);
    EXPECT_GT(std::abs(YawOf(newSpine.transform.LocalRotation())), 1.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndTime) {
    Animator& a = MakeHuman();
    Frames(30);
    const Quaternion pose = Spine(a).LocalRotation();
    const float time = a.CurrentNormalizedTime();
    a.SetEnabled(false);
    Frames(30);
    // Compared exactly, since a disabled animator must not write the pose at all.
    EXPECT_EQ(Spine(a).LocalRotation(), pose);
    EXPECT_EQ(a.CurrentNormalizedTime(), time);
    a.SetEnabled(true);
    Frames(1);
    // Idle lasts 1 s, so normalized time equals seconds. It moves on by a single frame: the 30
    // frames spent disabled are not caught up.
    EXPECT_NEAR(a.CurrentNormalizedTime(), time + kFrame, 1e-4f);
}

TEST_F(AnimatorTest, UnscaledAnimatorPlaysWhileTheGameIsPaused) {
    Animator& game = MakeHuman();
    Animator& screen = MakeHuman();
    screen.SetUpdateMode(AnimatorUpdateMode::UNSCALED_TIME);
    Frames(1);
    Time::SetTimeScale(0.0f);
    Frames(30);
    // The scaled animator keeps the one frame it played before the pause, while the unscaled one
    // has counted that frame and the 30 paused ones.
    EXPECT_NEAR(game.CurrentNormalizedTime(), kFrame, 1e-4f);
    EXPECT_NEAR(screen.CurrentNormalizedTime(), 31 * kFrame, 1e-3f);
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoStates) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("go", AnimatorParameterType::TRIGGER);
    auto still = std::make_shared<AnimationClip>("still", 1.0f, true);
    // A track with a single key is a constant pose, so the yaw measured during the fade comes from
    // the blend weight alone.
    still->AddTrack("Spine").rotations = {{0.0f, kIdentityRotation}};
    auto turned = std::make_shared<AnimationClip>("turned", 1.0f, true);
    turned->AddTrack("Spine").rotations = {{0.0f, EulerDegrees(0, 60, 0)}};
    c->AddState("A", still);
    c->AddState("B", turned);
    AnimatorTransition& t = c->AddTransition("A", "B");
    t.conditions = {{AnimatorConditionMode::IF, "go"}};
    t.duration = 0.5f;
    Animator& a = MakeHuman(c);
    Frames(1);
    a.SetTrigger("go");
    Frames(1);
    EXPECT_TRUE(a.IsInTransition());
    Frames(15);  // 0.25 s into the fade
    // The blend is halfway from 0 to 60 degrees. It moves 2 degrees per frame, so the tolerance of
    // 2.5 allows for one frame more or less.
    EXPECT_NEAR(YawOf(Spine(a).LocalRotation()), 30.0f, 2.5f);
    Frames(30);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_NEAR(YawOf(Spine(a).LocalRotation()), 60.0f, 0.01f);
}

// Stands in for a UI toolkit element.
class FakeUiElement : public Component, public UiAnimationTarget {
public:
    // Starts at -1, a value the clips below never produce, so an untouched element can be told
    // from one that was animated to 0.
    float alpha = -1.0f;
    Vector3 scale{-1.0f}, position{-1.0f};
    void SetAnimatedAlpha(float a) override { alpha = a; }
    void SetAnimatedScale(const Vector3& s) override { scale = s; }
    void SetAnimatedPosition(const Vector3& p) override { position = p; }
};

TEST_F(AnimatorTest, UiFlavourDrivesOpacityScaleAndPositionOnAnIntegerState) {
    // "State": 1 show with animation, 2 hide with animation, 0 hide at once, 3 show at once.
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("State", AnimatorParameterType::INT);
    // Builds a clip that ends at opacity `a` and scale `s` and starts at their complements. key(1,
    // 1) fades and grows from 0 to 1 in 0.5 s while sliding up from y = -100 to 0.
    auto key = [](float a, float s) {
        auto clip = std::make_shared<AnimationClip>("k", 0.5f, false);
        AnimationTrack& t = clip->AddTrack("");
        t.alphas = {{0.0f, 1.0f - a}, {0.5f, a}};
        t.scales = {{0.0f, Vector3(1.0f - s)}, {0.5f, Vector3(s)}};
        t.positions = {{0.0f, Vector3(0, -100, 0)}, {0.5f, Vector3(0, 0, 0)}};
        return clip;
    };
    c->AddState("Hidden");
    c->AddState("Show", key(1, 1));
    const char* names[] = {"Hidden", "Show"};
    for (int value = 0; value < 2; ++value) {
        // Both transitions start from any state, and their condition stays true as long as "State"
        // keeps its value. The checks halfway through Show hold only if a state that is already
        // current is not entered again in each frame.
        AnimatorTransition& t = c->AddTransition("", names[value]);
        t.conditions = {{AnimatorConditionMode::EQUALS, "State", static_cast<float>(value)}};
    }
    GameObject& panel = runtime.ActiveScene().CreateGameObject("Panel");
    FakeUiElement& ui = panel.AddComponent<FakeUiElement>();
    Animator& a = panel.AddComponent<Animator>();
    a.SetController(c);
    a.SetUpdateMode(AnimatorUpdateMode::UNSCALED_TIME);
    Frames(2);
    EXPECT_EQ(a.CurrentStateName(), "Hidden");
    EXPECT_EQ(ui.alpha, -1.0f) << "a state without a clip poses nothing";
    a.SetInteger("State", 1);
    // The first of these frames enters Show at time 0 and the other 15 play 0.25 s, half of the
    // clip: opacity and scale 0.5, y at -50.
    Frames(16);  // 0.25 s into Show
    EXPECT_NEAR(ui.alpha, 0.5f, 0.05f);
    EXPECT_NEAR(ui.scale.x, 0.5f, 0.05f);
    EXPECT_NEAR(ui.position.y, -50.0f, 5.0f);
    EXPECT_EQ(panel.transform.LocalScale(), Vector3(1.0f)) << "UI keys go to the element, not the transform";

    // A widget that pins its element after the animation (a hand frozen while it fades out).
    a.OnEvaluated.Add([&ui] { ui.position = Vector3(7, 7, 0); });
    Frames(1);
    // The exact match requires the callback to run after the animator has written its own position
    // in the same frame.
    EXPECT_EQ(ui.position, Vector3(7, 7, 0));
    EXPECT_GT(ui.alpha, 0.5f) << "the animation still runs underneath";
}

TEST(AnimatorControllerCheck, BadGraphsNameTheField) {
    struct Case {
        const char* field;
        std::function<void(AnimatorController&)> build;
    };
    // Each entry pairs one defect with the field the error must name. "b" is a bool, so it can
    // neither be compared with GREATER nor be declared a second time as an integer.
    const Case cases[] = {
        {"transitions[0].to", [](AnimatorController& c) { c.AddTransition("A", "Nowhere"); }},
        {"transitions[0].from", [](AnimatorController& c) { c.AddTransition("Nowhere", "A"); }},
        {"transitions[0].conditions[0].parameter",
         [](AnimatorController& c) { c.AddTransition("A", "A").conditions = {{AnimatorConditionMode::IF, "x"}}; }},
        {"transitions[0].conditions[0].mode",
         [](AnimatorController& c) { c.AddTransition("A", "A").conditions = {{AnimatorConditionMode::GREATER, "b"}}; }},
        {"states[0].cycleOffsetParameter", [](AnimatorController& c) { c.States(); }},
        {"parameters[1].name", [](AnimatorController& c) { c.AddParameter("b", AnimatorParameterType::INT); }},
        {"defaultState", [](AnimatorController& c) { c.SetDefaultState("Z"); }},
    };
    for (const Case& k : cases) {
        // Each case starts from a fresh graph with one bool "b" and one state "A". That fixes the
        // indices in the expected names: an added transition is number 0, a second parameter
        // number 1.
        AnimatorController c;
        c.AddParameter("b", AnimatorParameterType::BOOL);
        AnimatorState& s = c.AddState("A");
        // This defect is made here through the state's reference, as its build step changes
        // nothing. A cycle offset needs a float parameter and "b" is a bool.
        if (std::string(k.field) == "states[0].cycleOffsetParameter") s.cycleOffsetParameter = "b";
        k.build(c);
        try {
            c.Validate();
            // Reached when Validate accepts the graph; without it, a defect that goes unnoticed
            // would let the case pass.
            ADD_FAILURE() << "no error for " << k.field;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), k.field) << e.what();
        }
    }
}

TEST(AnimatorSetUp, AnimatorWithoutSystemLogsAnErrorNamingTheObject) {
    Runtime runtime;
    LogCapture log;
    // No frame is run: the error must come from adding the component itself.
    runtime.ActiveScene().CreateGameObject("Lonely").AddComponent<Animator>();
    EXPECT_TRUE(log.Contains("Animator on 'Lonely' needs an AnimationSystem"));
}

}  // namespace
}  // namespace engine
