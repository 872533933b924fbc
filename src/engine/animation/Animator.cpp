// Animator: parameters, the state graph step, pose sampling and event dispatch.
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Names seen by StringToHash, so a warning about an id can name the parameter.
std::unordered_map<int, std::string>& HashNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}

// Gives the quoted name if the id was ever hashed here, otherwise the number after a '#', such as
// #42 for an id that did not come from StringToHash.
std::string NameOf(int id) {
    auto it = HashNames().find(id);
    std::string out(1, it != HashNames().end() ? '\'' : '#');
    if (it == HashNames().end()) return out.append(std::to_string(id));
    return out.append(it->second).append(1, '\'');
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::FLOAT: return "float";
        case AnimatorParameterType::INT: return "integer";
        case AnimatorParameterType::BOOL: return "bool";
        case AnimatorParameterType::TRIGGER: return "trigger";
    }
    return "?";
}

// Searches a child's whole subtree before its next sibling and returns the first match, so a
// duplicate name further on is not reached. The root itself is not tested.
Transform* FindDepthFirst(Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->gameObject().Name() == name) return child;
        if (Transform* found = FindDepthFirst(*child, name)) return found;
    }
    return nullptr;
}

constexpr int kMaxEventPassesPerStep = 64;  // a tiny looping clip on a long frame fires boundedly

}  // namespace

// The system holds raw pointers, so the slot has to be emptied before this object goes. A system
// destroyed first has already set system_ to null.
Animator::~Animator() {
    if (system_) system_->Unregister(*this);
}

// Registering appends to the system's list. An animator enabled by an event during LateFrame is
// therefore first evaluated on the next frame, as that loop fixes its count beforehand.
void Animator::OnEnable() {
    AnimationSystem* system = AnimationSystem::Current();
    if (!system) {
        throw InvalidOperationError("Animator on '" + gameObject().Name() + "' needs an AnimationSystem on the current runtime");
    }
    system->Register(*this);
}

// Outside UI mode the parameters, state and times survive, so the animator resumes where it
// stopped. In UI mode state_ = -1 makes the next Evaluate enter the default state.
void Animator::OnDisable() {
    if (system_) system_->Unregister(*this);
    if (!uiMode_) return;
    // A panel hidden with its screen comes back in its default state, whatever it played last.
    ResetParameters();
    state_ = -1;
    fromState_ = -1;
    pendingEvents_.clear();
}

// Also replaces any update mode chosen earlier, so a different one has to be set after this call.
void Animator::SetUiMode(bool on) {
    uiMode_ = on;
    updateMode_ = on ? AnimatorUpdateMode::UNSCALED_TIME : AnimatorUpdateMode::NORMAL;
}

// In UI mode a write to an inactive animator is dropped before the lookup, without a warning.
// Otherwise it would survive the reset done in OnDisable and show when the panel returns.
Animator::Value* Animator::Writable(int id, AnimatorParameterType type, const char* call) {
    if (uiMode_ && !IsActiveAndEnabled()) return nullptr;
    return Find(id, type, call);
}

// A 32-bit FNV-1a hash with unsigned wraparound. The cast to unsigned char keeps bytes above 127
// from being sign-extended, so the id does not depend on whether char is signed.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    const int id = static_cast<int>(h);
    HashNames().try_emplace(id, name);
    return id;
}

// Validation runs before anything is assigned, so an exception from it leaves the previous
// controller in place. Pending events are dropped because they point into the old controller's
// clips; binding waits for the next Evaluate.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) controller->Validate();
    controller_ = std::move(controller);
    ResetParameters();
    Compile();
    bound_ = false;
    state_ = -1;
    fromState_ = -1;
    pendingEvents_.clear();
}

// values_ follows the controller's parameter order. The compiled transitions index into it by
// position, so the order must not change.
void Animator::ResetParameters() {
    values_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->Parameters()) {
        values_.push_back({StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
}

// The first entry with the hash decides: a wrong type is a warning and null, not a reason to
// search on. Getters then return 0 or false, and setters do nothing.
const Animator::Value* Animator::Find(int id, AnimatorParameterType type, const char* call) const {
    for (const Value& v : values_) {
        if (v.hash != id) continue;
        if (v.type == type) return &v;
        Log::Warning("Animator on '" + gameObject().Name() + "': " + call + " of parameter " + NameOf(id) + ", which is a " +
                     TypeName(v.type) + " parameter");
        return nullptr;
    }
    Log::Warning("Animator on '" + gameObject().Name() + "': " + call + " of parameter " + NameOf(id) +
                 ", which does not exist");
    return nullptr;
}

Animator::Value* Animator::Find(int id, AnimatorParameterType type, const char* call) {
    return const_cast<Value*>(static_cast<const Animator*>(this)->Find(id, type, call));
}

void Animator::SetFloat(int id, float value) {
    if (Value* v = Writable(id, AnimatorParameterType::FLOAT, "SetFloat")) {
        // The flag is sticky until Evaluate clears it: going from 0 to 5 and back to 0 between two
        // evaluations still counts as a change.
        v->changed = v->changed || v->f != value;
        v->f = value;
    }
}
float Animator::GetFloat(int id) const {
    const Value* v = Find(id, AnimatorParameterType::FLOAT, "GetFloat");
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (Value* v = Writable(id, AnimatorParameterType::INT, "SetInteger")) {
        v->changed = v->changed || v->i != value;
        v->i = value;
    }
}
int Animator::GetInteger(int id) const {
    const Value* v = Find(id, AnimatorParameterType::INT, "GetInteger");
    return v ? v->i : 0;
}
void Animator::SetBool(int id, bool value) {
    if (Value* v = Writable(id, AnimatorParameterType::BOOL, "SetBool")) {
        v->changed = v->changed || v->b != value;
        v->b = value;
    }
}
bool Animator::GetBool(int id) const {
    const Value* v = Find(id, AnimatorParameterType::BOOL, "GetBool");
    return v && v->b;
}
// Marks a change even if the trigger is already set, so raising it again can fire a UI transition
// whose other conditions did not hold the first time.
void Animator::SetTrigger(int id) {
    if (Value* v = Writable(id, AnimatorParameterType::TRIGGER, "SetTrigger")) {
        v->b = true;
        v->changed = true;
    }
}
void Animator::ResetTrigger(int id) {
    if (Value* v = Writable(id, AnimatorParameterType::TRIGGER, "ResetTrigger")) v->b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Value* v = Find(StringToHash(name), AnimatorParameterType::TRIGGER, "IsTriggerSet");
    return v && v->b;
}
// Ignores the type and logs nothing, which makes it the quiet way to probe for a parameter before
// setting it.
bool Animator::HasParameter(std::string_view name) const {
    const int id = StringToHash(name);
    return std::any_of(values_.begin(), values_.end(), [id](const Value& v) { return v.hash == id; });
}

// 0 is allowed and freezes time. Negative speeds are refused, as Advance raises events only for
// time that moves forward. NaN fails the comparison and is refused as well.
void Animator::SetSpeed(float speed) {
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        throw ArgumentOutOfRangeError("speed", "Animator.speed must be a finite value >= 0, got " + std::to_string(speed));
    }
    speed_ = speed;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return state_ >= 0 ? controller_->States()[static_cast<size_t>(state_)].name : none;
}

// Not wrapped for looping clips: 3 s into a 2 s clip gives 1.5, so an exit time above 1 waits for
// a later pass. A state without a clip stays at 0 and cannot meet an exit time above 0.
float Animator::CurrentNormalizedTime() const {
    if (state_ < 0) return 0.0f;
    const AnimatorState& s = controller_->States()[static_cast<size_t>(state_)];
    return s.clip ? time_ / s.clip->Length() : 0.0f;
}

// Binds at once, clears the triggers but keeps the other parameter values, and leaves the default
// state to be entered by the next Evaluate.
void Animator::Rebind() {
    bound_ = false;
    if (controller_) Bind();
    for (Value& v : values_) {
        if (v.type == AnimatorParameterType::TRIGGER) v.b = false;
    }
    state_ = -1;
    fromState_ = -1;
    pendingEvents_.clear();
}

// Builds one list per state and one entry per track, both in controller order, because ApplyPose
// finds a binding by state index and track index alone.
void Animator::Bind() {
    bindings_.clear();
    // The maximum value marks a state whose object pointers were not resolved yet, so its first
    // ApplyPose looks them up.
    bindingChecks_.assign(controller_->States().size(), UINT64_MAX);
    for (const AnimatorState& s : controller_->States()) {
        std::vector<Binding>& list = bindings_.emplace_back();
        if (!s.clip) continue;
        for (const AnimationTrack& track : s.clip->Tracks()) {
            Transform* t = nullptr;
            if (track.target.empty()) {
                t = &transform();
            } else if (track.target.find('/') != std::string::npos) {
                t = transform().Find(track.target);
            } else {
                t = FindDepthFirst(transform(), track.target);
            }
            if (!t) {
                Log::Warning("Animator on '" + gameObject().Name() + "': clip '" + s.clip->Name() + "' animates '" +
                             track.target + "', which is not under the object");
                // An empty entry keeps the later tracks aligned with their bindings; ApplyPose
                // skips it.
                list.push_back({});
                continue;
            }
            GameObject& o = t->gameObject();
            list.push_back({Ref<GameObject>(&o), o.GetComponent<UiAnimationTarget>()});
        }
    }
    BindReceivers();
    bound_ = true;
}

// Fills a new list instead of changing the old one, which a running DispatchEvents may still hold.
// The component count stored at the end lets DispatchEvents notice that the list is out of date.
void Animator::BindReceivers() {
    auto receivers = std::make_shared<std::vector<Receiver>>();
    for (const auto& c : gameObject().Components()) {
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) {
            Receiver& rec = receivers->emplace_back();
            rec.component = Ref<Component>(c.get());
            r->RegisterAnimationEvents(rec.table);
        }
    }
    receivers_ = std::move(receivers);
    receiverComponentCount_ = gameObject().Components().size();
}

void Animator::EnterState(int state) {
    state_ = state;
    const AnimatorState& s = controller_->States()[static_cast<size_t>(state)];
    float offset = s.cycleOffset;
    if (!s.cycleOffsetParameter.empty()) {
        offset = GetFloat(s.cycleOffsetParameter);
        // 1.25 becomes 0.25 and -0.25 becomes 0.75. Only the parameter's value is wrapped; the
        // state's fixed offset is used as given.
        offset = offset - std::floor(offset);  // a cycle offset wraps like the cycle
    }
    // Starting at an offset skips the events before it in that pass: with offset 0.25 on a 2 s
    // clip, time starts at 0.5 s and an event at 0.3 s does not fire.
    time_ = s.clip ? offset * s.clip->Length() : 0.0f;
}

// All conditions must hold, and an empty list holds by itself. The exit time is measured on the
// current state, also for a transition that starts from any state.
bool Animator::ConditionsHold(size_t index) const {
    const AnimatorTransition& t = controller_->Transitions()[index];
    const std::vector<int>& params = (*compiled_)[index].parameters;
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& c = t.conditions[k];
        const Value& v = values_[static_cast<size_t>(params[k])];
        const float number = v.type == AnimatorParameterType::INT ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::IF: ok = v.b; break;
            case AnimatorConditionMode::IF_NOT: ok = !v.b; break;
            case AnimatorConditionMode::GREATER: ok = number > c.threshold; break;
            case AnimatorConditionMode::LESS: ok = number < c.threshold; break;
            // Equality reads the integer value and rounds the threshold, so 2.6 matches 3. A float
            // parameter's value plays no part in these two modes.
            case AnimatorConditionMode::EQUALS: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
            case AnimatorConditionMode::NOT_EQUAL: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return !t.hasExitTime || CurrentNormalizedTime() >= t.exitTime;
}

// Returns false for a transition without conditions, which is why TryTransitions tests for an
// empty list before it asks.
bool Animator::ChangedSinceLastEvaluation(size_t index) const {
    for (int p : (*compiled_)[index].parameters) {
        if (values_[static_cast<size_t>(p)].changed) return true;
    }
    return false;
}

// Clears just the triggers named by the transition taken. Others stay set until a transition that
// uses them is taken or they are reset.
void Animator::ConsumeTriggers(size_t index) {
    for (int p : (*compiled_)[index].parameters) {
        Value& v = values_[static_cast<size_t>(p)];
        if (v.type == AnimatorParameterType::TRIGGER) v.b = false;
    }
}

// Turns state and parameter names into indices once, so evaluation compares no strings. A from of
// -1 stands for any state.
void Animator::Compile() {
    compiled_.reset();
    if (!controller_) return;
    auto compiled = std::make_shared<std::vector<Compiled>>();
    for (const AnimatorTransition& t : controller_->Transitions()) {
        Compiled c;
        c.from = t.from.empty() ? -1 : controller_->FindState(t.from);
        c.to = controller_->FindState(t.to);
        for (const AnimatorCondition& cond : t.conditions) c.parameters.push_back(controller_->FindParameter(cond.parameter));
        compiled->push_back(std::move(c));
    }
    // The last controller compiled is shared when it compiles the same again (a crowd's figures
    // are made one after another on one controller).
    static const AnimatorController* lastController = nullptr;
    // The weak pointer keeps no table alive after its last animator. Contents are compared as well
    // as the address, since a new controller can be allocated where an old one was; the raw
    // pointer is never dereferenced.
    static std::weak_ptr<const std::vector<Compiled>> lastCompiled;
    if (lastController == controller_.get()) {
        if (auto shared = lastCompiled.lock(); shared && *shared == *compiled) {
            compiled_ = std::move(shared);
            return;
        }
    }
    lastController = controller_.get();
    lastCompiled = compiled;
    compiled_ = std::move(compiled);
}

// One transition per step: from any state first, then from the current state, in the order added.
bool Animator::TryTransitions() {
    for (int pass = 0; pass < 2; ++pass) {
        if (!compiled_) return false;
        const std::vector<Compiled>& compiled = *compiled_;
        for (size_t i = 0; i < compiled.size(); ++i) {
            const Compiled& c = compiled[i];
            const bool anyState = c.from < 0;
            if (pass == 0 ? !anyState : (anyState || c.from != state_)) continue;
            const AnimatorTransition& t = controller_->Transitions()[i];
            // Without this test, a condition that stays true would re-enter the same state on
            // every evaluation and hold it at its start.
            if (anyState && c.to == state_ && !t.canTransitionToSelf) continue;
            // In UI mode a conditional transition needs a fresh write: a bool left true after its
            // transition does not fire again until some parameter among the conditions changes.
            if (uiMode_ && !t.conditions.empty() && !ChangedSinceLastEvaluation(i)) continue;
            if (!ConditionsHold(i)) continue;
            ConsumeTriggers(i);
            if (t.duration > 0.0f) {
                // The outgoing state and time must be saved before EnterState overwrites them. If
                // a blend was already running, its older source is dropped here and the new blend
                // starts from the current state alone.
                fromState_ = state_;
                fromTime_ = time_;
                transitionElapsed_ = 0.0f;
                transitionDuration_ = t.duration;
            } else {
                fromState_ = -1;
            }
            EnterState(c.to);
            // Leaving after the first match limits an evaluation to one transition; a trigger
            // meant for another one waits for the next.
            return true;
        }
    }
    return false;
}

// Moves the time on and queues the events it passes, without calling them. Time is not wrapped or
// clamped here; ClipTime does that when the pose is sampled.
void Animator::Advance(int state, float& time, float dt) {
    const AnimatorState& s = controller_->States()[static_cast<size_t>(state)];
    const float previous = time;
    time += dt * s.speed;
    if (!s.clip || time <= previous) return;
    const AnimationClip& clip = *s.clip;
    const float length = clip.Length();
    // Each event fires once per pass whose time window [previous, time) holds it.
    if (!clip.IsLooping()) {
        // An event at the end is due once the clip reaches its end, also by a step that lands on
        // it exactly: an exit-time transition may leave the state in that same evaluation.
        for (const AnimationEvent& e : clip.Events()) {
            // On a 1 s clip, a step from 0.9 to 1.0 fires an event at 1.0, and the next step from
            // 1.0 does not, as previous is no longer below the length.
            const bool due = e.time >= length ? previous < length && time >= length : e.time >= previous && e.time < time;
            if (due) pendingEvents_.push_back({&clip, &e});
        }
        return;
    }
    // On a 1 s loop, a step from 1.8 to 3.1 gives first 1 and last 3. An event at 0.5 is tried at
    // 0.5, 1.5, 2.5 and 3.5, and only 2.5 lies in the window.
    const int first = static_cast<int>(std::floor(previous / length));
    const int last = std::min(static_cast<int>(std::floor(time / length)), first + kMaxEventPassesPerStep);
    // An event at the clip's end belongs to the pass before: when a step starts exactly on a loop
    // boundary, that pass's end lies at `previous` and is due in this window.
    for (int pass = std::max(first - 1, 0); pass <= last; ++pass) {
        for (const AnimationEvent& e : clip.Events()) {
            const float at = e.time + static_cast<float>(pass) * length;
            if (at >= previous && at < time) pendingEvents_.push_back({&clip, &e});
        }
    }
}

// Time advances before transitions are tried, so exit times see the new time and the state being
// left still queues its events. A state entered here gains no time until the next call. Handlers
// run after the pose is applied and so see this frame's pose.
void Animator::Evaluate(float dt) {
    if (!controller_ || controller_->States().empty()) return;
    if (!bound_) Bind();
    if (state_ < 0) EnterState(controller_->DefaultStateIndex());
    dt *= speed_;
    Advance(state_, time_, dt);
    if (fromState_ >= 0) {
        // The state fading out keeps playing during the blend, and its events fire too.
        Advance(fromState_, fromTime_, dt);
        transitionElapsed_ += dt;
        if (transitionElapsed_ >= transitionDuration_) fromState_ = -1;
    }
    TryTransitions();
    // Cleared after the transitions have read the flags and before the handlers run, so a
    // parameter set by a handler still counts as changed in the next evaluation.
    for (Value& v : values_) v.changed = false;
    ApplyPose();
    DispatchEvents();
    OnEvaluated.Raise();
}

namespace {

// At 2.5 s a 2 s clip gives 0.5 when it loops and holds at 2 when it does not.
float ClipTime(const AnimationClip& clip, float time) {
    return clip.IsLooping() ? std::fmod(time, clip.Length()) : std::min(time, clip.Length());
}

// Matches by target name because two clips may list the same bones in a different order.
const AnimationTrack* FindTrack(const AnimationClip* clip, const std::string& target) {
    if (!clip) return nullptr;
    for (const AnimationTrack& t : clip->Tracks()) {
        if (t.target == target) return &t;
    }
    return nullptr;
}

}  // namespace

// Only the current state's tracks are written: an object animated solely by the outgoing clip
// keeps its last value, and a state without a clip leaves the whole pose alone.
void Animator::ApplyPose() {
    const AnimatorState& s = controller_->States()[static_cast<size_t>(state_)];
    if (!s.clip) return;
    const float t = ClipTime(*s.clip, time_);
    const AnimationClip* from = fromState_ >= 0 ? controller_->States()[static_cast<size_t>(fromState_)].clip.get() : nullptr;
    const float ft = from ? ClipTime(*from, fromTime_) : 0.0f;
    // The weight of the incoming clip: 0.1 s into a 0.4 s transition gives 0.25. Without a blend
    // it is 1.
    const float w = from ? std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f) : 1.0f;
    std::vector<Binding>& bindings = bindings_[static_cast<size_t>(state_)];
    uint64_t& checked = bindingChecks_[static_cast<size_t>(state_)];
    // Looking up every reference each frame is avoided: the cached pointers are renewed only when
    // the registry's count differs from the one stored for this state.
    if (checked != ObjectRegistry::EndCount()) {
        for (Binding& b : bindings) b.live = b.object.Get();
        checked = ObjectRegistry::EndCount();
    }
    const auto& tracks = s.clip->Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        GameObject* o = bindings[i].live;
        if (!o) continue;
        const AnimationTrack& track = tracks[i];
        const AnimationTrack* old = FindTrack(from, track.target);
        UiAnimationTarget* ui = bindings[i].ui;
        Transform& tr = o->transform;
        if (!track.rotations.empty()) {
            Quaternion q = AnimationClip::Sample(track.rotations, t);
            // A channel blends only if both clips key it; otherwise the incoming value applies at
            // full strength from the first frame. Positions, scales and alphas follow the same
            // rule.
            if (old && !old->rotations.empty()) q = glm::slerp(AnimationClip::Sample(old->rotations, ft), q, w);
            tr.SetLocalRotation(q);
        }
        if (!track.positions.empty()) {
            Vector3 p = AnimationClip::Sample(track.positions, t);
            if (old && !old->positions.empty()) p = glm::mix(AnimationClip::Sample(old->positions, ft), p, w);
            // A UI object takes position and scale through its animation target, while rotation
            // goes to the transform in either case.
            if (ui) {
                ui->SetAnimatedPosition(p);
            } else {
                tr.SetLocalPosition(p);
            }
        }
        if (!track.scales.empty()) {
            Vector3 sc = AnimationClip::Sample(track.scales, t);
            if (old && !old->scales.empty()) sc = glm::mix(AnimationClip::Sample(old->scales, ft), sc, w);
            if (ui) {
                ui->SetAnimatedScale(sc);
            } else {
                tr.SetLocalScale(sc);
            }
        }
        if (!track.alphas.empty() && ui) {
            float a = AnimationClip::Sample(track.alphas, t);
            if (old && !old->alphas.empty()) a = AnimationClip::Sample(old->alphas, ft) * (1.0f - w) + a * w;
            ui->SetAnimatedAlpha(a);
        }
    }
}

// Each stage reads only what an earlier one has fetched: the animator, then its binding list and
// values, then the bindings, then the bound objects. Stage 0 reads no member, since even the
// animator may not be in the cache yet.
void Animator::Prefetch(int stage) const {
    const auto lines = [](const void* from, size_t bytes) { PrefetchBytes(from, bytes); };
    if (stage == 0) {
        lines(this, sizeof(Animator));
        return;
    }
    // No state entered or nothing bound yet means there is nothing to fetch.
    if (state_ < 0 || static_cast<size_t>(state_) >= bindings_.size()) return;
    const std::vector<Binding>& bound = bindings_[static_cast<size_t>(state_)];
    if (stage == 1) {
        lines(&bound, sizeof bound);
        lines(&gameObject(), 64);
        if (!values_.empty()) lines(values_.data(), values_.size() * sizeof(Value));
    } else if (stage == 2) {
        if (!bound.empty()) lines(bound.data(), bound.size() * sizeof(Binding));
    } else {
        for (const Binding& b : bound) {
            // The pose fields lead the transform, which leads the object after its flags.
            if (const void* o = b.object.Address()) lines(o, 128);
        }
    }
}

void Animator::DispatchEvents() {
    if (pendingEvents_.empty()) return;
    if (!receivers_ || gameObject().Components().size() != receiverComponentCount_) BindReceivers();
    // The queued events point into clips held through the controller, so this reference keeps them
    // valid until the loop ends.
    const std::shared_ptr<const AnimatorController> keep = controller_;  // a handler may swap it
    // The receivers as they are now: a handler that adds components or rebinds makes a new list
    // for later events and leaves this one (and the method running) alone.
    const std::shared_ptr<const std::vector<Receiver>> receivers = receivers_;
    // Reuses a buffer from an earlier dispatch to save an allocation. The spares form a stack
    // because a dispatch nested in a handler needs a buffer of its own.
    std::vector<PendingEvent> events;
    if (!spareEvents_.empty()) {
        events = std::move(spareEvents_.back());
        spareEvents_.pop_back();
    }
    events.swap(pendingEvents_);  // an Evaluate inside a handler queues into the emptied list
    for (const PendingEvent& pending : events) {
        const AnimationEvent& e = *pending.event;
        int called = 0;
        for (const Receiver& r : *receivers) {
            // Looked up for every event, because an earlier handler may have destroyed the
            // component.
            Component* c = r.component.Get();
            if (!c) continue;
            const int methods = r.table.Count(e.functionName);
            if (methods == 0) continue;
            called += methods;  // counted before the call: a method that throws still received it
            auto call = [&] { r.table.Call(e.functionName, e); };
            if (Runtime::HasCurrent()) {
                Runtime::Current().SafeCall(*c, e.functionName.c_str(), call);  // a throwing handler is logged
            } else {
                call();
            }
        }
        if (called == 0) {
            Log::Error("Animator on '" + gameObject().Name() + "': event '" + e.functionName + "' of clip '" +
                       pending.clip->Name() + "' has no receiver");
        }
    }
    // clear keeps the capacity, so the buffer goes back to the spares ready for use.
    events.clear();
    spareEvents_.push_back(std::move(events));
}

}  // namespace engine
