// Runtime: the object store, the frame loop and scene loading.
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Singleton.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {
// Rounds of destruction a scene being unloaded gets for objects its own callbacks create.
constexpr int kMaxUnloadRounds = 16;

// Owns the scenes and game objects, calls them phase by phase in Frame, and destroys them in a
// fixed order. A frame advances the clock, runs queued Starts, fixed steps, Update, routines and
// LateUpdate, then empties the destroy queue and only after that loads a requested scene. Freeing
// a component leaves a null in tickList_, so walks by index stay valid until CompactTickList
// closes the holes; tickPhases_ and tickBytes_ run parallel to that list and must change with it.
// A new Runtime becomes the current one and its destructor restores the previous, so lifetimes
// must nest.
Runtime*& CurrentRuntime() {
    static Runtime* current = nullptr;
    return current;
}
}  // namespace

Runtime::Runtime() : previous_(CurrentRuntime()) {
    CurrentRuntime() = this;
    SingletonRegistry::ResetAll();
    scenes_.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad"));
    persistent_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>(*this, "Untitled"));
    active_ = scenes_.back().get();
}

Runtime::~Runtime() {
    // Set before any callback can run, so that a LoadScene called during the teardown returns
    // without storing a request.
    tearingDown_ = true;
    // Routines go while their owners still exist, since Finish lowers the owner's count and may
    // report a failure through its object.
    routines_.StopAll();
    for (auto& scene : scenes_) {
        // A copy, because DestroyNow takes each root out of the scene's own list.
        std::vector<GameObject*> roots = scene->roots_;
        for (GameObject* root : roots) DestroyNow(*root);
    }
    objects_.clear();
    CurrentRuntime() = previous_;
}

Runtime& Runtime::Current() {
    if (!CurrentRuntime()) throw InvalidOperationError("no engine Runtime exists");
    return *CurrentRuntime();
}

bool Runtime::HasCurrent() { return CurrentRuntime() != nullptr; }

std::vector<Scene*> Runtime::LoadedScenes() const {
    std::vector<Scene*> out;
    out.reserve(scenes_.size());
    // The active scene first, as a lookup expects the game scene's own objects before kept ones.
    out.push_back(active_);
    // A scene loading in the background stays out of lookups until the switch. While one of its
    // steps runs it is active_, and is then listed first.
    const Scene* building = asyncLoad_ ? asyncLoad_->scene : nullptr;
    for (const auto& s : scenes_) {
        if (s.get() != active_ && s.get() != building) out.push_back(s.get());
    }
    return out;
}

// --- Object store --------------------------------------------------------------------------

GameObject& Runtime::NewObject(Scene& scene, std::string name) {
    objects_.push_back(std::make_unique<GameObject>(scene, std::move(name)));
    GameObject& object = *objects_.back();
    // The object's place in the store lets FreeObject remove it without a search.
    object.storeIndex_ = static_cast<uint32_t>(objects_.size() - 1);
    scene.AddRoot(&object);
    object.RefreshActiveInHierarchy();
    return object;
}

void Runtime::Track(Component& c) {
    // The slot number is how destruction finds the component's entry to null it. All three vectors
    // get their element here, at the same index.
    c.tickIndex_ = static_cast<uint32_t>(tickList_.size());
    tickList_.push_back(&c);
    tickPhases_.push_back(c.tickPhases_);
    tickBytes_.push_back(c.footprint_);
}

void Runtime::QueueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    // Components of the scene loading in the background are held apart, so their Start cannot run
    // before that scene becomes the active one.
    if (asyncLoad_ && &c.gameObject().GetScene() == asyncLoad_->scene) deferredStarts_.push_back(&c);
    else startQueue_.push_back(&c);
}

void Runtime::QueueDestroy(GameObject& o) {
    if (o.destroyQueued_) return;
    o.destroyQueued_ = true;
    // Held as a Ref, since the object may be gone when its turn comes: if a parent and its child
    // are both queued, destroying the parent frees the child, whose Ref then reads null and is
    // skipped.
    destroyQueue_.emplace_back(&o);
}

void Runtime::QueueDestroy(Component& c) {
    if (c.destroyQueued_) return;
    c.destroyQueued_ = true;
    destroyQueue_.emplace_back(&c);
    // The component still gets OnDisable and OnDestroy when it goes; it ticks no more.
    c.tickable_ = false;
}

void Runtime::MoveToScene(GameObject& root, Scene& scene) {
    if (root.scene_ == &scene) return;
    // Root lists hold only objects without a parent, so a parented object changes no list. The
    // scene pointer is rewritten through the whole subtree in both cases.
    if (!root.transform.Parent()) {
        root.scene_->RemoveRoot(&root);
        scene.AddRoot(&root);
    }
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = &scene;
        for (Transform* child : o->transform.Children()) stack.push_back(&child->gameObject());
    }
}

void Runtime::ReportException(Component& c, const char* what, const char* message) {
    Log::Error("exception in " + Demangle(typeid(c).name()) + "." + what + " on '" +
               c.gameObject().Name() + "': " + message);
}

// --- Frame ----------------------------------------------------------------------------------

void Runtime::AddSystem(FrameSystem& system, int order) {
    // Adding a system again moves it to the new order instead of listing it twice.
    RemoveSystem(system);
    // Equal orders run in the order they were added: with systems at 0, 10 and 20, another at 10
    // goes in just before the one at 20.
    auto it = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](int o, const SystemSlot& s) { return o < s.order; });
    systems_.insert(it, {&system, order});
    systemsChanged_ = true;
}

void Runtime::RemoveSystem(FrameSystem& system) {
    std::erase_if(systems_, [&](const SystemSlot& s) { return s.system == &system; });
    // A walk over the view may be under way, so the slot is nulled, not erased: the removed system
    // gets no further phase of this frame and the others keep their places.
    std::replace(systemView_.begin(), systemView_.end(), &system, static_cast<FrameSystem*>(nullptr));
    systemsChanged_ = true;
}

template <class Fn>
static void ForEachSystem(const std::vector<FrameSystem*>& systems, const char* phase, Fn&& fn) {
    for (size_t i = 0; i < systems.size(); ++i) {
        FrameSystem* s = systems[i];  // null once removed during this frame
        if (!s) continue;
        // Caught per system, so a failure in one does not keep the later ones from their phase.
        try {
            fn(*s);
        } catch (const std::exception& e) {
            Log::Error(std::string("exception in ") + Demangle(typeid(*s).name()) + "." + phase + ": " +
                       e.what());
        }
    }
}

void Runtime::Frame(double unscaledDeltaSeconds) {
    if (inFrame_) throw InvalidOperationError("Runtime::Frame called from inside a frame");
    inFrame_ = true;
    TimeState& t = time_;
    // A negative delta counts as 0, so the clocks never run backwards.
    double dt = std::max(0.0, unscaledDeltaSeconds);
    ++t.frameCount;
    t.realtime += dt;
    t.unscaledTime += dt;
    t.unscaledDeltaTime = static_cast<float>(dt);
    // Sums stay in double so a minute of 1/60 s frames is a minute of game time exactly enough.
    const double scaled = std::min(dt, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;
    t.accumulator += scaled;

    // A system added or removed during a frame takes part from the next one.
    if (systemsChanged_) {
        systemsChanged_ = false;
        systemView_.clear();
        for (const SystemSlot& s : systems_) systemView_.push_back(s.system);
    }
    const std::vector<FrameSystem*>& systems = systemView_;

    ForEachSystem(systems, "BeginFrame", [](FrameSystem& s) { s.BeginFrame(); });
    RunStarts();
    RunFixedSteps();
    // Second pass, for components queued during the fixed steps: they get their Start before this
    // frame's Update.
    RunStarts();
    Tick(&Component::Update, TICK_UPDATE, "Update");
    routines_.ResumeDue();
    Tick(&Component::LateUpdate, TICK_LATE_UPDATE, "LateUpdate");
    ForEachSystem(systems, "LateFrame", [](FrameSystem& s) { s.LateFrame(); });
    // Queued objects live through all the update phases and LateFrame, so pointers to them stay
    // valid in the frame that asked for their destruction.
    ProcessDestroyQueue();
    CompactTickList();
    if (pendingLoad_) {
        // Moved out first, so a LoadScene called while the old scene unloads or the new one is
        // built stores a fresh request instead of overwriting the one in use.
        std::unique_ptr<PendingLoad> load = std::move(pendingLoad_);
        PerformLoad(std::move(load->name), std::move(load->build));
    }
    if (asyncLoad_) RunAsyncLoadSteps();
    ForEachSystem(systems, "EndFrame", [](FrameSystem& s) { s.EndFrame(); });
    inFrame_ = false;
}

void Runtime::RunStarts() {
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        // The batch is taken out because a Start may queue more components. Those go to the
        // emptied queue and are started by the next turn of the loop, still within this call.
        batch.swap(startQueue_);
        bool ordered = std::any_of(batch.begin(), batch.end(), [](Component* c) { return c->startOrder_ != 0; });
        if (ordered) {
            // Sorting is stable and per batch: start orders 0, -5, 0 run the -5 first, then the
            // two zeros as queued. A component queued by one of these Starts comes after the whole
            // batch, whatever its order.
            std::stable_sort(batch.begin(), batch.end(),
                             [](Component* a, Component* b) { return a->startOrder_ < b->startOrder_; });
        }
        for (Component* c : batch) {
            c->startQueued_ = false;
            // A component that is inactive now is dropped, not kept waiting; with startQueued_
            // cleared, QueueStart can take it again later.
            if (c->started_ || c->destroyQueued_ || !c->IsActiveAndEnabled()) continue;
            // Set before the call, so a QueueStart made from within its own Start does nothing.
            c->started_ = true;
            c->RefreshTickable();
            SafeCall(*c, "Start", [c] { c->Start(); });
        }
        // Keep the batch's storage for the next frame's queue when nothing new was queued.
        if (startQueue_.empty()) {
            batch.clear();
            startQueue_.swap(batch);
        }
    }
}

void Runtime::RunFixedSteps() {
    TimeState& t = time_;
    const double step = t.fixedDeltaTime;
    int steps = 0;
    const std::vector<FrameSystem*>& systems = systemView_;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
    // frame. The 1e-9 lets a step through when rounding left the sum a hair short.
    while (t.accumulator + 1e-9 >= step && steps < t.maxFixedStepsPerFrame) {
        t.accumulator -= step;
        t.fixedTime += step;
        ++steps;
        t.inFixedStep = true;
        Tick(&Component::FixedUpdate, TICK_FIXED_UPDATE, "FixedUpdate");
        ForEachSystem(systems, "FixedStep", [step](FrameSystem& s) { s.FixedStep(static_cast<float>(step)); });
        t.inFixedStep = false;
    }
    // Past the cap the game slows down instead of spiralling: the backlog is dropped.
    if (steps == t.maxFixedStepsPerFrame && t.accumulator >= step) t.accumulator = std::fmod(t.accumulator, step);
    // A step let through by the tolerance can subtract slightly more than was there.
    if (t.accumulator < 0) t.accumulator = 0;
}

void Runtime::Tick(void (Component::*call)(), TickPhase phase, const char* what) {
    // Components tracked during the walk lie past this count and join at the next one. Entries
    // must not shift meanwhile, so the list may not be compacted from inside a callback.
    const size_t n = tickList_.size();
    for (size_t i = 0; i < n; ++i) {
        // The components ahead lie apart in memory (a crowd's controllers): ask for them early.
        if (i + kPrefetchAhead < n && tickList_[i + kPrefetchAhead] && (tickPhases_[i + kPrefetchAhead] & phase))
            PrefetchBytes(tickList_[i + kPrefetchAhead], tickBytes_[i + kPrefetchAhead]);
        // The phase is tested in its own array, so a component without this callback is passed
        // over without touching its memory.
        if (!(tickPhases_[i] & phase)) continue;
        Component* c = tickList_[i];
        // Read at the moment of the call, as an earlier callback in the same walk may have freed
        // the component or queued it for destruction.
        if (c && c->tickable_) SafeCall(*c, what, [c, call] { (c->*call)(); });
    }
}

void Runtime::Quit() {
    if (quitRequested_) return;
    // Set before the callbacks, so a Quit called from OnApplicationQuit returns at once.
    quitRequested_ = true;
    const size_t n = tickList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = tickList_[i];
        // Tests destroyQueued_ and not tickable_, so components that do not tick are told too.
        if (c && !c->destroyQueued_) SafeCall(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
    // Comes after the loop, so singletons are not yet marked as shutting down while the quit
    // callbacks run.
    SingletonRegistry::MarkAllShuttingDown();
}

void Runtime::ApplicationPause(bool paused) {
    if (inFrame_) throw InvalidOperationError("the application pause is delivered between frames, not inside one");
    // Only a change is delivered, and nothing more once quitting has begun.
    if (paused == applicationPaused_ || quitRequested_) return;
    applicationPaused_ = paused;
    const size_t n = tickList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = tickList_[i];
        if (c && !c->destroyQueued_)
            SafeCall(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

// --- Destruction ----------------------------------------------------------------------------

void Runtime::ProcessDestroyQueue() {
    // Repeats until nothing is left, because OnDisable and OnDestroy may queue further objects;
    // they go in the same frame.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (const Ref<Object>& ref : batch) {
            Object* o = ref.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(*c);
            }
        }
    }
}

namespace {
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    // Parents come before their children, an order DestroyNow and FreeWithoutCallbacks reverse to
    // free children first.
    out.push_back(&root);
    for (Transform* child : root.transform.Children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

void Runtime::DestroyNow(GameObject& o) {
    std::vector<GameObject*> subtree;
    CollectSubtree(o, subtree);
    // The whole subtree is marked before the first callback, so a callback that queues one of
    // these objects again has no effect.
    for (GameObject* g : subtree) g->destroyQueued_ = true;
    // OnDisable through the hierarchy, then OnDestroy, then free.
    o.RefreshActiveInHierarchy();
    for (GameObject* g : subtree) {
        // The size is read anew each time, since an OnDisable may add a component to this object;
        // it is then handled by the same loop.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            routines_.StopAllFor(*c);
            if (c->enabledCalled_) {
                // Cleared before the call, so the component cannot be given OnDisable a second
                // time for the same enabling.
                c->enabledCalled_ = false;
                SafeCall(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            c->destroyQueued_ = true;
            c->RefreshTickable();
        }
    }
    // A separate pass, so each OnDestroy runs after the OnDisable calls of the whole subtree and
    // while all its objects still exist.
    for (GameObject* g : subtree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_) SafeCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
            // Stopped once more, as a callback may have started a routine and its entry would keep
            // a raw pointer to the freed owner.
            routines_.StopAllFor(*c);
        }
    }
    // The callbacks may have re-parented. An object that left the subtree still goes (it had its
    // OnDisable and OnDestroy): it is taken out of its new parent or scene. An object put under a
    // dying one had neither: it stays, as a root of its scene.
    std::unordered_set<GameObject*> dying(subtree.begin(), subtree.end());
    for (GameObject* g : subtree) {
        // A copy, because SetParent takes the child out of this list.
        std::vector<Transform*> children = g->transform.children_;
        for (Transform* child : children) {
            if (!dying.count(&child->gameObject()) && child->Parent() == &g->transform) child->SetParent(nullptr);
        }
    }
    for (GameObject* g : subtree) {
        if (g == &o) continue;
        Transform* parent = g->transform.Parent();
        if (parent && dying.count(&parent->gameObject())) continue;
        if (parent) {
            g->transform.DetachFromParent();
        } else {
            g->scene_->RemoveRoot(g);
        }
    }
    if (Transform* parent = o.transform.Parent()) {
        auto& siblings = parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &o.transform));
        o.transform.parent_ = nullptr;
    } else {
        o.scene_->RemoveRoot(&o);
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) FreeObject(**it);
}

void Runtime::DestroyComponentNow(Component& c) {
    // Fetched now because the component is gone after the erase near the end, while its object
    // still has to be refreshed.
    GameObject& owner = c.gameObject();
    c.destroyQueued_ = true;
    routines_.StopAllFor(c);
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        SafeCall(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    if (c.awoken_) SafeCall(c, "OnDestroy", [&c] { c.OnDestroy(); });
    routines_.StopAllFor(c);
    if (c.tickIndex_ < tickList_.size()) {
        // Nulled, not erased: the walks in progress and the tickIndex_ of later components depend
        // on unchanged positions.
        tickList_[c.tickIndex_] = nullptr;
        tickListHoles_ = true;
    }
    if (c.startQueued_) {
        std::erase(startQueue_, &c);
        // The flag does not tell which of the two queues holds the component, so both are
        // searched.
        std::erase(deferredStarts_, &c);
    }
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
    owner.RefreshContactHandlers();
}

void Runtime::FreeObject(GameObject& o) {
    for (auto& c : o.components_) {
        if (c->tickIndex_ < tickList_.size()) {
            tickList_[c->tickIndex_] = nullptr;
            tickListHoles_ = true;
        }
        if (c->startQueued_) {
            std::erase(startQueue_, c.get());
            std::erase(deferredStarts_, c.get());
        }
    }
    o.components_.clear();
    o.RefreshContactHandlers();
    o.transform.children_.clear();
    uint32_t index = o.storeIndex_;
    // Leaves the store alone unless the slot really holds this object.
    if (index >= objects_.size() || objects_[index].get() != &o) return;
    if (index + 1 != objects_.size()) {
        // The last object fills the gap: with five stored, freeing index 1 moves the one at 4
        // there and its storeIndex_ becomes 1. Store order is therefore not creation order.
        std::swap(objects_[index], objects_.back());
        objects_[index]->storeIndex_ = index;
    }
    objects_.pop_back();
}

// Leaves out OnDisable and OnDestroy, the callbacks through which a scene could go on refilling
// itself. Routines are still stopped and pointers to the objects still removed from the lists.
void Runtime::FreeWithoutCallbacks(GameObject& o) {
    std::vector<GameObject*> subtree;
    CollectSubtree(o, subtree);
    for (GameObject* g : subtree) {
        g->destroyQueued_ = true;
        for (auto& c : g->components_) {
            routines_.StopAllFor(*c);
            c->destroyQueued_ = true;
            c->RefreshTickable();
        }
    }
    if (o.transform.Parent()) {
        o.transform.DetachFromParent();
    } else {
        o.scene_->RemoveRoot(&o);
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) FreeObject(**it);
}

void Runtime::CompactTickList() {
    if (!tickListHoles_) return;
    tickListHoles_ = false;
    size_t out = 0;
    for (size_t i = 0; i < tickList_.size(); ++i) {
        Component* c = tickList_[i];
        if (!c) continue;
        // Order is kept, and out never passes i, so moving in place overwrites nothing unread: A,
        // null, C becomes A, C, and C's index goes from 2 to 1.
        c->tickIndex_ = static_cast<uint32_t>(out);
        tickPhases_[out] = tickPhases_[i];
        tickBytes_[out] = tickBytes_[i];
        tickList_[out++] = c;
    }
    tickList_.resize(out);
    tickPhases_.resize(out);
    tickBytes_.resize(out);
}

// --- Scenes ---------------------------------------------------------------------------------

void Runtime::LoadScene(std::string name, SceneBuilder build) {
    if (tearingDown_) return;
    // Only one request is held; a later one made before the load replaces it.
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{std::move(name), std::move(build)});
    // Asked for by a scene being built, the load follows the build; asked for inside a frame or
    // by game code the runtime is calling, it happens at the end of the (next) frame, once no
    // caller can still be on an object it destroys.
    if (inFrame_ || loading_ || callDepth_ > 0) return;
    RunPendingLoads();
}

void Runtime::RunPendingLoads() {
    // A scene may ask for the next one while it is built: each is loaded in turn.
    while (pendingLoad_) {
        std::unique_ptr<PendingLoad> load = std::move(pendingLoad_);
        PerformLoad(std::move(load->name), std::move(load->build));
    }
}

void Runtime::UnloadAllButPersistent(const Scene* keep) {
    for (auto& scene : scenes_) {
        if (scene.get() == persistent_ || scene.get() == keep) continue;
        // An OnDisable or OnDestroy may create objects in the scene being unloaded: they go with
        // it, or they would outlive their scene. A scene that keeps refilling itself is cut off.
        for (int round = 0; !scene->roots_.empty(); ++round) {
            std::vector<GameObject*> roots = scene->roots_;
            // Rounds 0 to 15 destroy with callbacks. Roots still found in round 16 are freed
            // without them, which ends the loop.
            if (round == kMaxUnloadRounds) {
                Log::Error("scene '" + scene->Name() + "' kept creating objects while unloading; " +
                           std::to_string(roots.size()) + " freed without their OnDestroy");
                for (GameObject* root : roots) FreeWithoutCallbacks(*root);
                break;
            }
            for (GameObject* root : roots) DestroyNow(*root);
        }
    }
    // Scenes are deleted only once empty, because destroying an object still reaches its scene
    // through scene_.
    std::erase_if(scenes_, [this, keep](const auto& s) { return s.get() != persistent_ && s.get() != keep; });
    CompactTickList();
}

void Runtime::PerformLoad(std::string name, SceneBuilder build) {
    // Clears the flag even if the build throws. While it is set, LoadScene only stores its
    // request, so a load never starts inside another.
    struct Loading {
        bool& flag;
        explicit Loading(bool& f) : flag(f) { flag = true; }
        ~Loading() { flag = false; }
    } loading{loading_};
    // Must come before the unload, which deletes the scene that asyncLoad_ points to and the
    // components listed in deferredStarts_.
    CancelAsyncLoad();
    UnloadAllButPersistent();
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
    // The unload deleted the old active scene, so the pointer is renewed before the build can use
    // it.
    active_ = scenes_.back().get();
    if (build) build(*active_);
}

// --- Scene loads in the background -----------------------------------------------------------

std::shared_ptr<const Runtime::SceneLoadOperation> Runtime::LoadSceneAsync(std::string name,
                                                                           std::vector<SceneStep> steps,
                                                                           int stepsPerFrame) {
    if (asyncLoad_) {
        throw InvalidOperationError("cannot load scene '" + name + "' while scene '" + asyncLoad_->scene->Name() +
                                    "' is still loading");
    }
    auto load = std::make_unique<AsyncLoad>();
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
    load->scene = scenes_.back().get();
    load->steps = std::move(steps);
    // At least one step per frame, or a count of 0 would never finish.
    load->stepsPerFrame = std::max(1, stepsPerFrame);
    load->operation = std::make_shared<SceneLoadOperation>();
    load->operation->stepCount_ = static_cast<int>(load->steps.size());
    // Shared with the caller, who can still read the outcome after asyncLoad_ is gone. With no
    // steps at all, the switch happens at the first run of RunAsyncLoadSteps.
    std::shared_ptr<const SceneLoadOperation> operation = load->operation;
    asyncLoad_ = std::move(load);
    return operation;
}

void Runtime::CancelAsyncLoad() {
    if (!asyncLoad_) return;
    asyncLoad_->operation->cancelled_ = true;
    // Its scene goes with the next unload, its objects unstarted.
    for (Component* c : deferredStarts_) c->startQueued_ = false;
    deferredStarts_.clear();
    asyncLoad_.reset();
}

void Runtime::RunAsyncLoadSteps() {
    AsyncLoad& load = *asyncLoad_;
    SceneLoadOperation& op = *load.operation;
    const int total = static_cast<int>(load.steps.size());
    {
        // Makes the new scene active for this batch of steps only. The destructor puts the old one
        // back, so objects the running game creates between batches stay out of the new scene.
        struct Building {
            Runtime& rt;
            Scene* previous;
            Building(Runtime& r, Scene* scene) : rt(r), previous(r.active_) {
                rt.loading_ = true;
                rt.active_ = scene;  // what a step creates without naming a scene lands in the new one
            }
            ~Building() {
                rt.loading_ = false;
                rt.active_ = previous;
            }
        } building{*this, load.scene};
        for (int n = 0; n < load.stepsPerFrame && load.next < load.steps.size(); ++n) {
            // Advanced before the call, so a step that throws is logged and passed over, not tried
            // again.
            const size_t index = load.next++;
            try {
                if (load.steps[index]) load.steps[index](*load.scene);
            } catch (const std::exception& e) {
                Log::Error("scene '" + load.scene->Name() + "' load step " + std::to_string(index + 1) + " of " +
                           std::to_string(total) + " failed: " + e.what());
            }
            // Failed and empty steps count too. With 4 steps, progress reads 0.2, 0.4, 0.6 and
            // 0.8, then 1 after the switch.
            ++op.stepsDone_;
            // The last share of the bar is the switch to the new scene.
            op.progress_ = static_cast<float>(op.stepsDone_) / static_cast<float>(total + 1);
        }
    }
    if (load.next < load.steps.size()) return;

    // Every step is done: the new scene replaces the others.
    std::unique_ptr<AsyncLoad> finished = std::move(asyncLoad_);
    {
        struct Loading {
            bool& flag;
            explicit Loading(bool& f) : flag(f) { flag = true; }
            ~Loading() { flag = false; }
        } loading{loading_};
        UnloadAllButPersistent(finished->scene);
    }
    active_ = finished->scene;
    // Joined after the frame's start passes, so these components get their Start in the next
    // frame, with their scene active and the old ones gone.
    startQueue_.insert(startQueue_.end(), deferredStarts_.begin(), deferredStarts_.end());
    deferredStarts_.clear();
    // The reference is still good here: finished holds the operation until this method returns.
    op.progress_ = 1.0f;
    op.done_ = true;
    op.activatedOnFrame_ = time_.frameCount;
    RunPendingLoads();  // a load asked for by the unloaded scenes' callbacks or the steps
}

}  // namespace engine
