// The running engine: loaded scenes and their objects, the clocks, the routines, the frame loop
// and the engine modules (FrameSystem) that take part in it. One Runtime is current at a time;
// the static facades (Time, GameObject::Find, Singleton) read the current one.
//
// One frame, in order:
//   1. clocks advance; systems' BeginFrame (input)
//   2. Starts that are due
//   3. each fixed step due on the scaled clock: FixedUpdate of all, systems' FixedStep
//   4. Starts that are due; Update of all
//   5. routines whose wait is over
//   6. LateUpdate of all; systems' LateFrame (animation)
//   7. destroyed objects removed (OnDisable, OnDestroy); a requested scene load
//   8. systems' EndFrame (drawing)
// An exception from a component's call is logged as an error naming the object, and the frame
// goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // Scenes. The persistent scene ("DontDestroyOnLoad") is always loaded.
    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    std::vector<Scene*> LoadedScenes() const;
    using SceneBuilder = std::function<void(Scene&)>;
    // Unloads every scene but the persistent one, then builds and activates the new one. Inside a
    // frame, or from game code the runtime is calling, the load happens at the end of the (next)
    // frame; asked for while a scene is built, right after that build.
    void LoadScene(std::string name, SceneBuilder build);
    // One piece of a scene's build.
    using SceneStep = std::function<void(Scene&)>;
    // What a scene load in the background reports. Progress rises from 0 as the steps are done
    // and is 1 only once the new scene has replaced the old ones (IsDone).
    class SceneLoadOperation {
    public:
        float Progress() const { return progress_; }
        bool IsDone() const { return done_; }
        // Another load replaced it before it was done.
        bool IsCancelled() const { return cancelled_; }
        int StepsDone() const { return stepsDone_; }
        int StepCount() const { return stepCount_; }
        // The new scene's frame of activation (Time::FrameCount), 0 until then.
        int64_t ActivatedOnFrame() const { return activatedOnFrame_; }

    private:
        friend class Runtime;
        float progress_ = 0.0f;
        bool done_ = false;
        bool cancelled_ = false;
        int stepsDone_ = 0;
        int stepCount_ = 0;
        int64_t activatedOnFrame_ = 0;
    };
    // Builds the scene `name` in the background, `stepsPerFrame` of `steps` at the end of each
    // frame (from the next frame's end when asked for outside a frame), while the loaded scenes
    // go on. The objects the steps make are awoken as they come but start, update and are found
    // (FindObjectOfType, LoadedScenes) only once every step is done; then, at the end of that
    // frame, every scene but the persistent one is unloaded and the new one is active. A step that
    // throws is logged naming the scene and the step, and the build goes on. One load at a time:
    // a second LoadSceneAsync while one is under way is an InvalidOperationError; a LoadScene
    // cancels it.
    std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(std::string name, std::vector<SceneStep> steps,
                                                             int stepsPerFrame = 1);
    bool SceneLoadUnderWay() const { return asyncLoad_ != nullptr; }
    // The first component of this type in the loaded scenes.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : LoadedScenes()) {
            if (T* t = s->FindObjectOfType<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    // Runs one frame whose real duration was `unscaledDeltaSeconds`.
    void Frame(double unscaledDeltaSeconds);
    bool InFrame() const { return inFrame_; }

    // The application-quit notification: OnApplicationQuit on every component, singletons shut.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    // OnApplicationPause(paused) on every live component, between frames (an InvalidOperationError
    // inside one); a repeat of the current state does nothing.
    void ApplicationPause(bool paused);
    bool ApplicationPaused() const { return applicationPaused_; }

    TimeState& Clock() { return time_; }
    const TimeState& Clock() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }

    // Systems are called in ascending `order`, each phase.
    void AddSystem(FrameSystem& system, int order);
    void RemoveSystem(FrameSystem& system);

    size_t ObjectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    // Internal bookkeeping for GameObject and Component.
    GameObject& NewObject(Scene& scene, std::string name);
    void Track(Component& c);
    void QueueStart(Component& c);
    void QueueDestroy(GameObject& o);
    void QueueDestroy(Component& c);
    void MoveToScene(GameObject& root, Scene& scene);
    // Calls fn, logging an exception it throws as an error naming the component's object.
    template <class Fn>
    void SafeCall(Component& c, const char* what, Fn&& fn) {
        BeginCall();
        try {
            fn();
        } catch (const std::exception& e) {
            ReportException(c, what, e.what());
        } catch (...) {
            ReportException(c, what, "unknown exception");
        }
        EndCall();
    }
    // Brackets game code the runtime calls (component calls, routine steps): a scene load asked
    // for inside waits for the end of the frame, so no caller is left on an object it destroyed.
    void BeginCall() { ++callDepth_; }
    void EndCall() { --callDepth_; }
    void ReportException(Component& c, const char* what, const char* message);

private:
    void RunStarts();
    void RunFixedSteps();
    void Tick(void (Component::*call)(), TickPhase phase, const char* what);
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& o);
    // Frees a subtree with no OnDisable or OnDestroy (an unload that cannot otherwise end).
    void FreeWithoutCallbacks(GameObject& o);
    void CompactTickList();
    void UnloadAllButPersistent(const Scene* keep = nullptr);
    void RunAsyncLoadSteps();
    void CancelAsyncLoad();
    void PerformLoad(std::string name, SceneBuilder build);
    void RunPendingLoads();

    TimeState time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> tickList_;  // every live component, creation order; null = removed
    // Beside each entry, the calls its class overrides: a frame never touches a component that has
    // nothing to do in a phase (most of a crowd's are bodies, colliders and joints).
    std::vector<uint8_t> tickPhases_;
    // And its size (up to 1 KB): the frame asks for the whole of the components a few ahead.
    std::vector<uint16_t> tickBytes_;
    bool tickListHoles_ = false;
    std::vector<Component*> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    struct SystemSlot {
        FrameSystem* system;
        int order;
    };
    std::vector<SystemSlot> systems_;
    std::vector<FrameSystem*> systemView_;  // systems_ as called this frame
    bool systemsChanged_ = false;
    struct PendingLoad {
        std::string name;
        SceneBuilder build;
    };
    std::unique_ptr<PendingLoad> pendingLoad_;
    struct AsyncLoad {
        Scene* scene = nullptr;  // the scene being built, not yet among LoadedScenes
        std::vector<SceneStep> steps;
        size_t next = 0;
        int stepsPerFrame = 1;
        std::shared_ptr<SceneLoadOperation> operation;
    };
    std::unique_ptr<AsyncLoad> asyncLoad_;
    std::vector<Component*> deferredStarts_;  // components of the scene being built
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool applicationPaused_ = false;
    bool tearingDown_ = false;
    bool loading_ = false;  // unloading or building a scene
    int callDepth_ = 0;     // game calls under way
    Runtime* previous_ = nullptr;
};

}  // namespace engine
