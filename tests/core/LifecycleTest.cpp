// Component lifecycle order, activation through the hierarchy, end-of-frame destruction, weak refs.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreTestKit.h"
#include "engine/core/Log.h"

using namespace engine;
using coretest::Calls;
using coretest::kFrame;
using coretest::Recorder;

namespace {

// Builds a new Runtime for each test, puts objects through creation, activation, re-parenting,
// destruction and scene loads, and checks which callbacks ran and in what order. Recorder
// components append to the shared Calls() list, which the tests compare with an exact sequence or
// search for single entries. The small components between the tests do something awkward inside a
// callback, such as creating, re-parenting, throwing or loading a scene. Frame, LoadScene and
// SetActive drive those callbacks; weak refs, object counts and StoreIsConsistent then show what
// is left.
class LifecycleTest : public ::testing::Test {
protected:
    // The list is a static that outlives each test, so an earlier test's entries would otherwise
    // break the exact comparisons.
    void SetUp() override { Calls().clear(); }
    Runtime runtime;
    // Must stay below runtime, as members initialise in declaration order. It remains bound to the
    // first scene, so tests that load another one ask runtime.ActiveScene() afterwards.
    Scene& scene = runtime.ActiveScene();
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationStartBeforeFirstUpdate) {
    GameObject& o = scene.CreateGameObject("A");
    o.AddComponent<Recorder>("a");
    // AddComponent has already made both calls when it returns; only Start waits for a frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    runtime.Frame(kFrame);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

class Spawner : public Component {
public:
    GameObject* spawned = nullptr;
    void Update() override {
        // The pointer doubles as a once-only flag: without it each further frame would create
        // another object.
        if (!spawned) {
            spawned = &gameObject().GetScene().CreateGameObject("Spawned");
            spawned->AddComponent<Recorder>("s");
        }
    }
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    auto& spawner = scene.CreateGameObject("Spawner").AddComponent<Spawner>();
    runtime.Frame(kFrame);
    ASSERT_NE(spawner.spawned, nullptr);
    auto* rec = spawner.spawned->GetComponent<Recorder>();
    EXPECT_EQ(rec->updates, 0);  // created after this frame's Update walk began
    EXPECT_FALSE(rec->IsStarted());
    Calls().clear();
    runtime.Frame(kFrame);
    // Ends the test here if there are fewer than two entries, as the indexing below would read
    // past the end.
    ASSERT_GE(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0], "s.Start");
    EXPECT_EQ(Calls()[1], "s.Update");
}

TEST_F(LifecycleTest, InactiveObjectIsAwakenedOnFirstActivation) {
    GameObject& o = scene.CreateGameObject("A");
    // Switched off before the component is added, so Awake is held back as well as OnEnable, and
    // the frame in between must not make up for them.
    o.SetActive(false);
    auto& rec = o.AddComponent<Recorder>("a");
    runtime.Frame(kFrame);
    EXPECT_TRUE(Calls().empty());
    o.SetActive(true);
    runtime.Frame(kFrame);
    EXPECT_EQ(rec.updates, 1);
    EXPECT_EQ(Calls().front(), "a.Awake");
}

TEST_F(LifecycleTest, ActiveInHierarchyPropagatesAndCallsEnableDisable) {
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& mid = root.CreateChild("Mid");
    GameObject& leaf = mid.CreateChild("Leaf");
    leaf.AddComponent<Recorder>("leaf");
    Calls().clear();

    root.SetActive(false);
    EXPECT_TRUE(mid.ActiveSelf());
    EXPECT_FALSE(mid.ActiveInHierarchy());
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    // Only leaf carries a Recorder, so this one entry shows the change reaching two levels down.
    // mid keeps its own flag and is inactive only through root.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"leaf.OnDisable"}));

    mid.SetActive(false);
    root.SetActive(true);  // mid still off: leaf stays inactive
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    mid.SetActive(true);
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    // Three switches since the last check add one entry: turning mid off changes nothing for a
    // leaf already inactive, turning root on is blocked by mid, and turning mid on completes the
    // active chain.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"leaf.OnDisable", "leaf.OnEnable"}));

    // Re-parenting under an inactive object deactivates.
    GameObject& off = scene.CreateGameObject("Off");
    off.SetActive(false);
    leaf.transform.SetParent(&off.transform);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithDisableThenDestroy) {
    GameObject& o = scene.CreateGameObject("Doomed");
    GameObject& child = o.CreateChild("Child");
    child.AddComponent<Recorder>("child");
    // Added after the child's Recorder, yet o comes first in the order expected below: teardown
    // goes from parent to child, not by order of adding.
    o.AddComponent<Recorder>("o");
    Ref<GameObject> ref(&o);
    Ref<Recorder> childRec(child.GetComponent<Recorder>());
    runtime.Frame(kFrame);
    Calls().clear();

    // Only marks the object: lookup by name skips it from now on, while the weak ref still
    // resolves until the next Frame has finished.
    Destroy(&o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_EQ(scene.Find("Doomed"), nullptr);
    runtime.Frame(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRec);
    EXPECT_EQ(ref.Get(), nullptr);
    // The pending destroy does not stop this frame's ticks of an object destroyed from outside a frame,
    // but nothing ticks after its OnDestroy.
    std::vector<std::string> tail(Calls().end() - 4, Calls().end());
    // Only the last four entries are compared because the frame's own ticks may come before them.
    // The whole tree is disabled before the first OnDestroy, so o is destroyed when its child is
    // already disabled.
    EXPECT_EQ(tail, (std::vector<std::string>{"o.OnDisable", "child.OnDisable", "o.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(runtime.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    GameObject& o = scene.CreateGameObject("A");
    auto& rec = o.AddComponent<Recorder>("a");
    runtime.Frame(kFrame);
    // rec dangles once the next frame has freed the component, so later checks go through o and
    // the call list.
    Destroy(&rec);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);  // gone from lookups at once
    runtime.Frame(kFrame);
    EXPECT_TRUE(o.Components().empty());
    EXPECT_EQ(Calls().back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, WeakRefToDestroyedObjectReadsAsNoneEvenWhenSlotIsReused) {
    Ref<GameObject> ref(&scene.CreateGameObject("First"));
    Destroy(ref.Get());
    runtime.Frame(kFrame);
    scene.CreateGameObject("Second");  // may take the freed slot
    // Holds whether or not the new object lands in the old storage; a plain pointer could not tell
    // the two apart.
    EXPECT_EQ(ref.Get(), nullptr);
}

class Order : public Component {
public:
    explicit Order(std::string n) : name(std::move(n)) {}
    void Start() override { Calls().push_back(name); }
    std::string name;
};

TEST_F(LifecycleTest, StartOrderIsExplicit) {
    auto& level = scene.CreateGameObject("Level").AddComponent<Order>("LevelController");
    auto& game = scene.CreateGameObject("Game").AddComponent<Order>("GameController");
    // Has to be set before the first frame, since that frame runs Start. The lower value puts this
    // component ahead of one created earlier and left at its default.
    game.SetStartOrder(-1);
    Calls().clear();
    runtime.Frame(kFrame);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GameController", "LevelController"}));
    (void)level;
}

TEST_F(LifecycleTest, LookupsOnObjectChildrenAndParents) {
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& a = root.CreateChild("A");
    GameObject& b = a.CreateChild("B");
    auto& inB = b.AddComponent<Recorder>("b");
    a.SetActive(false);
    // Switching a off makes b inactive too, so the search passes over it unless the argument asks
    // for inactive objects.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &inB);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 1u);
    root.AddComponent<Recorder>("root");
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), &inB);
    // The upward search starts at the object itself: b finds its own Recorder, while a has none
    // and goes on to root. Inactive objects are not skipped here.
    EXPECT_EQ(a.GetComponentInParent<Recorder>()->gameObject().Name(), "Root");
    EXPECT_EQ(root.transform.Find("A/B"), &b.transform);
    EXPECT_EQ(root.transform.Find("A/C"), nullptr);
}

TEST_F(LifecycleTest, ObjectsKeptAcrossSceneChange) {
    GameObject& kept = scene.CreateGameObject("Kept");
    DontDestroyOnLoad(&kept);
    Ref<GameObject> lost(&scene.CreateGameObject("Lost"));
    // Called from outside a frame and outside any component, the load is complete on return, build
    // callback included, so no Frame is needed before the checks.
    runtime.LoadScene("Next", [](Scene& s) { s.CreateGameObject("New"); });
    EXPECT_FALSE(lost);
    EXPECT_NE(GameObject::Find("Kept"), nullptr);
    EXPECT_NE(GameObject::Find("New"), nullptr);
    EXPECT_EQ(runtime.ActiveScene().Name(), "Next");
}

class Quitter : public Component {
public:
    bool quit = false;
    void OnApplicationQuit() override { quit = true; }
};

TEST_F(LifecycleTest, QuitNotifiesComponents) {
    auto& q = scene.CreateGameObject("Q").AddComponent<Quitter>();
    runtime.Quit();
    // Reads the component after Quit, so quitting must notify it without freeing it.
    EXPECT_TRUE(q.quit);
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ThrowingComponentIsLoggedOnceAndTheFrameGoesOn) {
    LogCapture log;
    scene.CreateGameObject("Bad").AddComponent<Thrower>();
    auto& after = scene.CreateGameObject("Good").AddComponent<Recorder>("good");
    runtime.Frame(kFrame);
    runtime.Frame(kFrame);
    // An exception escaping the Update walk would cost Good its update. Two frames give 2 updates
    // and 2 errors, so the failing component is also called again after its first throw.
    EXPECT_EQ(after.updates, 2);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2);  // once per failing call
    EXPECT_TRUE(log.Contains("'Bad'"));
    EXPECT_TRUE(log.Contains("boom"));
}


// The frame calls FixedUpdate, Update and LateUpdate only on components whose class overrides
// them; an override anywhere up the class chain, or one declared private, still counts.
class UpdateCounter : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};
// Declares no Update of its own, so a check of the class's own members alone would miss the
// inherited one.
class InheritsItsUpdate : public UpdateCounter {};
class FixedOnly : public Component {
public:
    void FixedUpdate() override { ++fixedUpdates; }
    int fixedUpdates = 0;
};
class PrivateLate : public Component {
public:
    int lateUpdates = 0;

private:
    void LateUpdate() override { ++lateUpdates; }
};
class Idle : public Component {};

static_assert(detail::TickPhasesOf<Idle>() == 0);
static_assert(detail::TickPhasesOf<FixedOnly>() == TICK_FIXED_UPDATE);
static_assert(detail::TickPhasesOf<InheritsItsUpdate>() == TICK_UPDATE);
// Tests a single bit, so it would also accept further phases, unlike the exact comparisons above.
static_assert((detail::TickPhasesOf<PrivateLate>() & TICK_LATE_UPDATE) != 0);

TEST_F(LifecycleTest, EachPhaseReachesEveryClassThatOverridesIt) {
    GameObject& o = scene.CreateGameObject("A");
    auto& gone = o.AddComponent<UpdateCounter>();
    o.AddComponent<Idle>();
    auto& fixed = o.AddComponent<FixedOnly>();
    auto& inherited = o.AddComponent<InheritsItsUpdate>();
    auto& late = o.AddComponent<PrivateLate>();
    // Each 0.02 s frame is expected to hold one fixed step, so all three counters can be compared
    // with the number of frames: 1 here and 10 after the removal make 11.
    runtime.Frame(0.02);
    // Read before the removal, as the reference dangles once the component is freed.
    EXPECT_EQ(gone.updates, 1);
    // A removal compacts the tick list: the others keep their own phases.
    Destroy(&gone);
    for (int i = 0; i < 10; ++i) runtime.Frame(0.02);
    EXPECT_EQ(fixed.fixedUpdates, 11);
    EXPECT_EQ(inherited.updates, 11);
    EXPECT_EQ(late.lateUpdates, 11);
}

// Every object the runtime holds sits in a loaded scene, as a root of it or under a live parent,
// and every root of a loaded scene is an object the runtime holds.
::testing::AssertionResult StoreIsConsistent(const Runtime& runtime) {
    // Holds plain addresses, so a pointer can be looked up without dereferencing an object that
    // may be freed.
    std::vector<const GameObject*> held;
    for (const auto& o : runtime.Objects()) held.push_back(o.get());
    auto isHeld = [&](const GameObject* g) { return std::find(held.begin(), held.end(), g) != held.end(); };
    std::vector<Scene*> scenes = runtime.LoadedScenes();
    for (const GameObject* g : held) {
        const Scene* scene = &g->GetScene();
        if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
            return ::testing::AssertionFailure() << "an object outlived its scene";
        }
        const Transform* parent = g->transform.Parent();
        if (parent && !isHeld(&parent->gameObject())) return ::testing::AssertionFailure() << "a freed parent";
    }
    for (Scene* scene : scenes) {
        for (const GameObject* root : scene->RootObjects()) {
            if (!isHeld(root)) return ::testing::AssertionFailure() << "a freed root in '" << scene->Name() << "'";
        }
    }
    return ::testing::AssertionSuccess();
}

// Lets its first child go when it is destroyed (a trail left behind by a vanishing bird).
class ReleasesChildOnDestroy : public Component {
public:
    void OnDestroy() override {
        // SetParent(nullptr) makes the child a root of the scene in the middle of its parent's
        // teardown; the count covers an object without children.
        if (transform().ChildCount() > 0) transform().GetChild(0).SetParent(nullptr);
    }
};

TEST_F(LifecycleTest, AChildLetGoDuringItsParentsDestructionGoesWithItAndLeavesNoDanglingRoot) {
    GameObject& parent = scene.CreateGameObject("Parent");
    parent.AddComponent<ReleasesChildOnDestroy>();
    GameObject& child = parent.CreateChild("Child");
    child.AddComponent<Recorder>("c");
    Ref<GameObject> childRef(&child);
    runtime.Frame(kFrame);
    Destroy(&parent);
    runtime.Frame(kFrame);
    // The child was already due to go with its parent, so becoming a root does not save it. What
    // must not remain is its entry among the scene's roots, which the next check looks for.
    EXPECT_FALSE(childRef) << "the child had its OnDestroy";
    EXPECT_TRUE(StoreIsConsistent(runtime));
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "c.OnDestroy"), 1);
}

// Takes `adoptee` under its own object when it is destroyed.
class AdoptsOnDestroy : public Component {
public:
    // Must be set before the object is destroyed, as OnDestroy dereferences it without a null
    // check.
    GameObject* adoptee = nullptr;
    void OnDestroy() override { adoptee->transform.SetParent(&transform()); }
};

TEST_F(LifecycleTest, AnObjectPutUnderADyingOneDuringItsDestructionStaysAsARoot) {
    GameObject& dying = scene.CreateGameObject("Dying");
    GameObject& other = scene.CreateGameObject("Other");
    other.AddComponent<Recorder>("o");
    dying.AddComponent<AdoptsOnDestroy>().adoptee = &other;
    runtime.Frame(kFrame);
    Destroy(&dying);
    runtime.Frame(kFrame);
    // The reverse of a released child: Other was not part of the destruction when it began, so it
    // survives, detached from the freed parent and still active.
    EXPECT_TRUE(StoreIsConsistent(runtime));
    ASSERT_EQ(scene.RootObjects().size(), 1u);
    EXPECT_EQ(scene.RootObjects()[0], &other);
    EXPECT_EQ(other.transform.Parent(), nullptr);
    EXPECT_TRUE(other.ActiveInHierarchy());
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "o.OnDestroy"), 0);
}

// Leaves a puff of smoke in its own scene when it goes.
class SpawnsOnDestroy : public Component {
public:
    void OnDestroy() override { gameObject().GetScene().CreateGameObject("Smoke").AddComponent<Recorder>("smoke"); }
};

TEST_F(LifecycleTest, ObjectsCreatedWhileTheirSceneUnloadsGoWithIt) {
    scene.CreateGameObject("Bird").AddComponent<SpawnsOnDestroy>();
    runtime.Frame(kFrame);
    // The unload runs Bird's OnDestroy, which adds Smoke to the scene being emptied; one pass over
    // the objects present at the start would miss it. Without a build callback the next scene is
    // empty, so the count must be 0.
    runtime.LoadScene("Next", nullptr);
    EXPECT_TRUE(StoreIsConsistent(runtime));
    EXPECT_EQ(runtime.ObjectCount(), 0u);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "smoke.OnDestroy"), 1);
    runtime.Frame(kFrame);
}

// Spawns another of itself whenever it goes: a scene that never empties by itself.
class Respawns : public Component {
public:
    void OnDestroy() override { gameObject().GetScene().CreateGameObject("Again").AddComponent<Respawns>(); }
};

TEST_F(LifecycleTest, ASceneThatKeepsRefillingWhileUnloadingIsStillUnloaded) {
    scene.CreateGameObject("Seed").AddComponent<Respawns>();
    LogCapture capture;
    // Every destruction creates a successor, so waiting for an empty scene would never end. The
    // unload has to give up, log one error and still leave no object behind.
    runtime.LoadScene("Next", nullptr);
    EXPECT_TRUE(StoreIsConsistent(runtime));
    EXPECT_EQ(runtime.ObjectCount(), 0u);
    EXPECT_EQ(capture.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(capture.Contains("kept creating objects while unloading"));
}

// A boot screen that goes straight on to the menu as soon as it wakes.
class GoesToMenuOnAwake : public Component {
public:
    void Awake() override {
        // Awake runs inside AddComponent, here within the build callback of another LoadScene, so
        // the two loads nest.
        gameObject().GetScene().GetRuntime().LoadScene("Menu", [](Scene& s) { s.CreateGameObject("Title"); });
    }
};

TEST_F(LifecycleTest, ASceneAskingForTheNextOneWhileItIsBuiltIsBuiltInFullFirst) {
    int builtAfterTheAsk = 0;
    runtime.LoadScene("Boot", [&](Scene& s) {
        s.CreateGameObject("Splash").AddComponent<GoesToMenuOnAwake>();
        s.CreateGameObject("Logo");  // the build goes on after the component asked for the menu
        ++builtAfterTheAsk;
    });
    EXPECT_EQ(builtAfterTheAsk, 1);
    // The menu is loaded after the build callback ends but before the outer LoadScene returns,
    // with no Frame needed. Splash and Logo go with Boot, which leaves Title as the one object.
    EXPECT_EQ(runtime.ActiveScene().Name(), "Menu");
    EXPECT_TRUE(StoreIsConsistent(runtime));
    EXPECT_EQ(runtime.ObjectCount(), 1u);
    EXPECT_NE(GameObject::Find("Title"), nullptr);
}

// Leaves for the title screen when enabled: the runtime is still walking its object then.
class LeavesOnEnable : public Component {
public:
    void OnEnable() override { gameObject().GetScene().GetRuntime().LoadScene("Title", nullptr); }
};

TEST_F(LifecycleTest, ALoadAskedForByAComponentOutsideAFrameWaitsForTheFrameEnd) {
    GameObject& o = scene.CreateGameObject("Door");
    o.SetActive(false);
    o.AddComponent<LeavesOnEnable>();
    o.AddComponent<Recorder>("after");  // enabled after the load was asked for, on the same object
    // Both components were added while the object was off, so this call enables them in turn.
    // Loading at once would free the object partway through that walk.
    o.SetActive(true);
    EXPECT_EQ(runtime.ActiveScene().Name(), "Untitled");
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "after.OnEnable"), 1);
    runtime.Frame(kFrame);
    EXPECT_EQ(runtime.ActiveScene().Name(), "Title");
    EXPECT_TRUE(StoreIsConsistent(runtime));
    EXPECT_EQ(runtime.ObjectCount(), 0u);
}

}  // namespace
