// UiAnimationLoader: a small strict reader of the clip and controller files.
#include "engine/gui/UiAnimationLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"

namespace engine::gui {
namespace {

using nlohmann::json;

// Reads JSON files into clips and controllers, checking each field as it goes and throwing
// FormatError at the first fault. Reader holds the file name and the typed field readers, which
// receive the dotted path of their node so that a message can point at the exact place.
// LoadAnimatorController builds parameters, states and transitions in that order, loads the clips
// its states name through LoadAnimationClip, and validates the finished graph last. The results
// are handed out as shared pointers to const.
std::string Short(const json& value) {
    std::string text = value.dump();
    // 57 characters and the three dots make 60, the longest text let through uncut.
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// Carries no state but the file name, so one Reader serves a whole file, nested clip objects
// included.
struct Reader {
    std::string file;

    // A null value is for a missing field, which has nothing to print. A zero length in Show.json
    // reads "Show.json: length = 0: must be above 0 seconds".
    [[noreturn]] void Fail(const std::string& field, const json* value, const std::string& message) const {
        std::string line = file + ": " + field;
        if (value) line += " = " + Short(*value);
        throw FormatError(line + ": " + message);
    }
    static std::string Join(const std::string& path, const std::string& name) {
        return path.empty() ? name : path + "." + name;
    }
    // Call this before reading a node's fields: it proves the node is an object and rejects names
    // outside the list. A new field must be added to the list as well as read, or files that use
    // it fail.
    void Object(const json& node, const std::string& path, std::initializer_list<const char*> fields) const {
        if (!node.is_object()) Fail(path.empty() ? "(file)" : path, &node, "must be an object");
        for (const auto& [key, value] : node.items()) {
            bool known = false;
            for (const char* f : fields) known = known || key == f;
            if (!known) Fail(Join(path, key), &value, "is not a field of this object");
        }
    }
    // Whole numbers pass too, so 1 and 1.0 are equally good here.
    float Number(const json& node, const std::string& path) const {
        if (!node.is_number()) Fail(path, &node, "must be a number");
        const double v = node.get<double>();
        if (!std::isfinite(v)) Fail(path, &node, "must be finite");
        return static_cast<float>(v);
    }
    // The fallback is for an absent field only; an explicit null is present and fails as not a
    // number.
    float Float(const json& obj, const std::string& path, const char* name, float fallback) const {
        return obj.contains(name) ? Number(obj.at(name), Join(path, name)) : fallback;
    }
    bool Bool(const json& obj, const std::string& path, const char* name, bool fallback) const {
        if (!obj.contains(name)) return fallback;
        if (!obj.at(name).is_boolean()) Fail(Join(path, name), &obj.at(name), "must be true or false");
        return obj.at(name).get<bool>();
    }
    std::string Text(const json& obj, const std::string& path, const char* name, bool required,
                     std::string fallback = {}) const {
        if (!obj.contains(name)) {
            if (required) Fail(Join(path, name), nullptr, "is missing");
            return fallback;
        }
        if (!obj.at(name).is_string()) Fail(Join(path, name), &obj.at(name), "must be text");
        return obj.at(name).get<std::string>();
    }
    const json& Array(const json& obj, const std::string& path, const char* name) const {
        // The function returns a reference, so an absent list needs an object that outlives the
        // call; the static one lets callers loop zero times without a special case.
        static const json empty = json::array();
        if (!obj.contains(name)) return empty;
        if (!obj.at(name).is_array()) Fail(Join(path, name), &obj.at(name), "must be a list");
        return obj.at(name);
    }
    Vector3 Vector(const json& node, const std::string& path) const {
        if (!node.is_array() || node.size() < 2 || node.size() > 3) Fail(path, &node, "must be [x, y] or [x, y, z]");
        // A third component of 1 suits a scale given as [x, y]; position tracks replace it with 0
        // in Clip.
        Vector3 v(0.0f, 0.0f, 1.0f);
        // The index joins the path, so a bad y in the first scale key is reported at
        // "tracks[0].scale[0][1][1]".
        for (size_t i = 0; i < node.size(); ++i) v[static_cast<int>(i)] = Number(node[i], path + "[" + std::to_string(i) + "]");
        return v;
    }

    // [[t, v], ...] in time order inside [0, length].
    template <class T, class Value>
    void Keys(const json& track, const std::string& path, const char* name, float length, std::vector<Keyframe<T>>& out,
              Value value) const {
        // The callback converts and checks the value, which lets one loop serve opacities and
        // vectors alike.
        const json& keys = Array(track, path, name);
        float previous = -1.0f;
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string at = Join(path, name) + "[" + std::to_string(i) + "]";
            const json& key = keys[i];
            if (!key.is_array() || key.size() != 2) Fail(at, &key, "a key is [seconds, value]");
            const float t = Number(key[0], at + "[0]");
            if (t < 0.0f || t > length) Fail(at + "[0]", &key[0], "a key's time lies in 0 to the clip's length");
            // Equal times pass, so two keys may share a moment; times 0, 0.3, 0.2 fail at the
            // third key.
            if (t < previous) Fail(at + "[0]", &key[0], "keys must be in time order");
            previous = t;
            out.push_back({t, value(key[1], at + "[1]")});
        }
    }

    std::shared_ptr<const AnimationClip> Clip(const json& node, const std::string& path, const std::string& fallbackName) const {
        Object(node, path, {"name", "length", "loop", "tracks", "events"});
        const float length = Float(node, path, "length", 1.0f);
        // The default of 1 passes this test, so a failure means the field is present and at()
        // finds it. Length is settled before the tracks and events because their times are checked
        // against it.
        if (!(length > 0.0f)) Fail(Join(path, "length"), &node.at("length"), "must be above 0 seconds");
        auto clip = std::make_shared<AnimationClip>(Text(node, path, "name", false, fallbackName), length,
                                                    Bool(node, path, "loop", false));
        const json& tracks = Array(node, path, "tracks");
        for (size_t i = 0; i < tracks.size(); ++i) {
            const std::string at = Join(path, "tracks") + "[" + std::to_string(i) + "]";
            const json& t = tracks[i];
            Object(t, at, {"target", "alpha", "scale", "position"});
            AnimationTrack& track = clip->AddTrack(Text(t, at, "target", false));
            Keys(t, at, "alpha", length, track.alphas, [&](const json& v, const std::string& p) {
                const float a = Number(v, p);
                if (a < 0.0f || a > 1.0f) Fail(p, &v, "an opacity lies in 0 to 1");
                return a;
            });
            Keys(t, at, "scale", length, track.scales, [&](const json& v, const std::string& p) { return Vector(v, p); });
            Keys(t, at, "position", length, track.positions, [&](const json& v, const std::string& p) {
                Vector3 p3 = Vector(v, p);
                // A flat position stays at depth 0: [0, -100] becomes (0, -100, 0), while a
                // two-number scale keeps its z of 1.
                if (v.size() == 2) p3.z = 0.0f;
                return p3;
            });
        }
        const json& events = Array(node, path, "events");
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string at = Join(path, "events") + "[" + std::to_string(i) + "]";
            Object(events[i], at, {"time", "function"});
            AnimationEvent e;
            e.time = Float(events[i], at, "time", 0.0f);
            // Length is above 0, so the default time of 0 is in range and at("time") is reached
            // only when the field exists.
            if (e.time < 0.0f || e.time > length) Fail(Join(at, "time"), &events[i].at("time"), "an event's time lies in 0 to the clip's length");
            e.functionName = Text(events[i], at, "function", true);
            clip->AddEvent(std::move(e));
        }
        return clip;
    }
};

json ReadJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FormatError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The false turns parse exceptions off; bad text yields a discarded value instead, which
    // becomes a FormatError naming the file.
    json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) throw FormatError(path + ": is not JSON");
    return j;
}

// Maps a name to its enum value by exact, case-sensitive match. The fallback covers an absent
// field only; a value of another type or an unknown name fails with the list of accepted names.
template <class E>
E EnumValue(const Reader& r, const json& obj, const std::string& path, const char* name,
            std::initializer_list<std::pair<const char*, E>> names, E fallback) {
    if (!obj.contains(name)) return fallback;
    const json& v = obj.at(name);
    if (v.is_string()) {
        for (const auto& [n, e] : names) {
            if (v.get<std::string>() == n) return e;
        }
    }
    std::string list;
    for (const auto& [n, e] : names) list += (list.empty() ? "" : ", ") + std::string(n);
    // Fail does not return, so this path needs no return value.
    r.Fail(Reader::Join(path, name), &v, "must be one of " + list);
}

}  // namespace

std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& path) {
    const Reader r{path};
    // A clip without a name takes its file's: "ui/Show.json" gives "Show". The parsed JSON is a
    // temporary that lives until Clip has finished, and the clip keeps copies of what it needs.
    return r.Clip(ReadJson(path), "", std::filesystem::path(path).stem().string());
}

std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& path) {
    const Reader r{path};
    // The references taken below point into root, so it must stay alive and unchanged until the
    // controller is built.
    const json root = ReadJson(path);
    r.Object(root, "", {"parameters", "states", "defaultState", "transitions"});
    auto controller = std::make_shared<AnimatorController>();
    const json& parameters = r.Array(root, "", "parameters");
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string at = "parameters[" + std::to_string(i) + "]";
        const json& p = parameters[i];
        r.Object(p, at, {"name", "type", "default"});
        const auto type = EnumValue<AnimatorParameterType>(
            r, p, at, "type",
            {{"FLOAT", AnimatorParameterType::FLOAT}, {"INT", AnimatorParameterType::INT},
             {"BOOL", AnimatorParameterType::BOOL}, {"TRIGGER", AnimatorParameterType::TRIGGER}},
            AnimatorParameterType::FLOAT);
        AnimatorParameter& param = controller->AddParameter(r.Text(p, at, "name", true), type);
        if (p.contains("default")) {
            const json& d = p.at("default");
            // A trigger's default is read as a boolean, like a BOOL's; a number here is an error.
            if (type == AnimatorParameterType::BOOL || type == AnimatorParameterType::TRIGGER) {
                param.defaultBool = r.Bool(p, at, "default", false);
            } else if (type == AnimatorParameterType::INT) {
                // The test is on the JSON type, so 2 passes and 2.0 does not.
                if (!d.is_number_integer()) r.Fail(at + ".default", &d, "must be a whole number");
                param.defaultInt = d.get<int>();
            } else {
                param.defaultFloat = r.Number(d, at + ".default");
            }
        }
    }
    // Clip paths resolve against this folder and not the working directory; an absolute clip path
    // replaces it.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const json& states = r.Array(root, "", "states");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string at = "states[" + std::to_string(i) + "]";
        const json& s = states[i];
        r.Object(s, at, {"name", "clip", "speed", "cycleOffset"});
        const std::string name = r.Text(s, at, "name", true);
        // Stays null for a state without a clip, and AddState receives it that way.
        std::shared_ptr<const AnimationClip> clip;
        if (s.contains("clip")) {
            const json& c = s.at("clip");
            if (c.is_string()) {
                // Each mention reads the file again, so two states naming the same file get
                // separate clip objects.
                clip = LoadAnimationClip((folder / c.get<std::string>()).string());
            } else {
                // An inline clip without a name takes the state's. Anything but text or an object,
                // such as a number or null, fails inside Clip.
                clip = r.Clip(c, at + ".clip", name);
            }
        }
        AnimatorState& state = controller->AddState(name, clip);
        state.speed = r.Float(s, at, "speed", 1.0f);
        state.cycleOffset = r.Float(s, at, "cycleOffset", 0.0f);
    }
    // When the field is absent, the choice of default is left to the controller.
    if (root.contains("defaultState")) controller->SetDefaultState(r.Text(root, "", "defaultState", true));
    const json& transitions = r.Array(root, "", "transitions");
    for (size_t i = 0; i < transitions.size(); ++i) {
        const std::string at = "transitions[" + std::to_string(i) + "]";
        const json& t = transitions[i];
        r.Object(t, at, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
        // A missing "from" becomes empty text, the same as writing "", whereas "to" is required.
        AnimatorTransition& tr = controller->AddTransition(r.Text(t, at, "from", false), r.Text(t, at, "to", true));
        tr.hasExitTime = r.Bool(t, at, "hasExitTime", false);
        tr.exitTime = r.Float(t, at, "exitTime", 1.0f);
        tr.duration = r.Float(t, at, "duration", 0.0f);
        tr.canTransitionToSelf = r.Bool(t, at, "canTransitionToSelf", false);
        const json& conditions = r.Array(t, at, "conditions");
        for (size_t k = 0; k < conditions.size(); ++k) {
            const std::string cat = at + ".conditions[" + std::to_string(k) + "]";
            const json& c = conditions[k];
            r.Object(c, cat, {"mode", "parameter", "threshold"});
            AnimatorCondition cond;
            // A condition without a mode is read as IF; its parameter name has no default.
            cond.mode = EnumValue<AnimatorConditionMode>(
                r, c, cat, "mode",
                {{"IF", AnimatorConditionMode::IF}, {"IF_NOT", AnimatorConditionMode::IF_NOT},
                 {"GREATER", AnimatorConditionMode::GREATER}, {"LESS", AnimatorConditionMode::LESS},
                 {"EQUALS", AnimatorConditionMode::EQUALS}, {"NOT_EQUAL", AnimatorConditionMode::NOT_EQUAL}},
                AnimatorConditionMode::IF);
            cond.parameter = r.Text(c, cat, "parameter", true);
            cond.threshold = r.Float(c, cat, "threshold", 0.0f);
            tr.conditions.push_back(std::move(cond));
        }
    }
    // What only the whole graph can tell (a transition to a state that does not exist, a condition
    // on a parameter of the wrong type) names the field too.
    try {
        controller->Validate();
    } catch (const ArgumentOutOfRangeError& e) {
        // Converted so that callers can catch FormatError for graph faults as well as field
        // faults; other exception types pass through unchanged.
        throw FormatError(path + ": " + e.ParamName() + ": " + e.Message());
    }
    return controller;
}

}  // namespace engine::gui
