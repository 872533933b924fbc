// Small helpers for engine core tests: a call log and a component that records its lifecycle.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace coretest {

constexpr double kFrame = 1.0 / 60.0;

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records "<label>.<Call>" for every lifecycle call it receives.
class Recorder : public engine::Component {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    int updates = 0;
    int fixedUpdates = 0;

private:
    void Note(const char* what) { Calls().push_back(label_ + "." + what); }
    std::string label_;
};

}  // namespace coretest
