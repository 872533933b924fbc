// Singleton<T>: base of the components of which the game uses one instance.
//
// Instance(): none once shutting down; otherwise, under the lock, the known instance, else the
// first T in the loaded scenes, else a new object "<full type name> (Singleton)" holding a new T,
// kept across scene changes. The application quitting, or any T being destroyed, shuts the type
// down for good (until SingletonRegistry::ResetAll, which every new Runtime calls, so one test's
// shutdown never leaks into the next).
#pragma once

#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

namespace engine {

class SingletonRegistry {
public:
    using Hook = void (*)();
    static void Register(Hook reset, Hook shutDown);
    static void ResetAll();
    static void MarkAllShuttingDown();
};

template <class T>
class Singleton : public Component {
public:
    static T* Instance() {
        State& s = GetState();
        if (s.isShuttingDown) return nullptr;
        std::lock_guard<std::mutex> lock(s.locker);
        if (T* known = s.instance.Get()) return known;
        T* found = Runtime::Current().FindObjectOfType<T>();
        if (!found) {
            Runtime& runtime = Runtime::Current();
            GameObject& holder = runtime.ActiveScene().CreateGameObject(TypeName<T>() + " (Singleton)");
            found = &holder.AddComponent<T>();
            DontDestroyOnLoad(&holder);
        }
        s.instance = found;
        return found;
    }
    static bool IsShuttingDown() { return GetState().isShuttingDown; }
    static void ResetForTests() {
        State& s = GetState();
        s.isShuttingDown = false;
        s.instance = nullptr;
    }

protected:
    Singleton() { GetState(); }
    ~Singleton() override { GetState().isShuttingDown = true; }

private:
    struct State {
        bool isShuttingDown = false;
        std::mutex locker;
        Ref<T> instance;
    };
    static State& GetState() {
        static State* state = [] {
            static State s;
            SingletonRegistry::Register(&ResetForTests, [] { GetState().isShuttingDown = true; });
            return &s;
        }();
        return *state;
    }
};

}  // namespace engine
