// WaveDocument: the wave's JSON as read, the editor's commands on it, and the laid-out writer.
#include "game/editor/WaveDocument.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace pellimo::editor {

using Json = nlohmann::ordered_json;

namespace {

// Written into a new entry when the caller of AddCommand names no config. Nothing here checks that
// these files exist.
constexpr const char* kDefaultExitConfig = "exits/Exit.json";
constexpr const char* kDefaultTargetConfig = "exits/Target.json";
constexpr const char* kDefaultObstacleConfig = "obstacles/Crate.json";

// Edited numbers keep three decimals: what the fields show, and short in the file.
double Rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// Going through a double keeps the file short: 0.1f becomes 100.0000015 after scaling, rounds to
// 100 and is written as 0.1, not as 0.10000000149.
Json Point(const engine::Vector3& p) { return Json::array({Rounded(p.x), Rounded(p.y), Rounded(p.z)}); }

// Accepts null, so the result of At() can be passed straight in. Whole numbers count as well as
// fractions: [1, 0, 2.5] is a point, while two components or a text among them give nothing.
std::optional<engine::Vector3> ReadPoint(const Json* v) {
    if (!v || !v->is_array() || v->size() != 3) return std::nullopt;
    engine::Vector3 p{0.0f};
    for (int i = 0; i < 3; ++i) {
        const Json& c = (*v)[static_cast<size_t>(i)];
        if (!c.is_number()) return std::nullopt;
        p[i] = c.get<float>();
    }
    return p;
}

// Finds the value at a JSON pointer such as "/humans/0/position" without creating anything. A path
// that leads nowhere and a malformed one both give null, so callers need a single test. The
// pointer refers into `root` and must not be kept across an edit that adds or removes fields or
// entries around it, since ordered objects and arrays store their items in vectors.
Json* At(Json& root, const std::string& path) {
    try {
        const Json::json_pointer pointer(path);
        return root.contains(pointer) ? &root.at(pointer) : nullptr;
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}

// Waypoints and group positions answer with the list of the entry that owns them; PathOf() adds
// the steps below that entry.
std::string ListOf(WaveObjectKind kind) {
    switch (kind) {
        case WaveObjectKind::HUMAN:
        case WaveObjectKind::HUMAN_WAYPOINT: return "humans";
        case WaveObjectKind::GROUP_POSITION: return "humanParents";
        case WaveObjectKind::EXIT: return "exits";
        case WaveObjectKind::TARGET: return "targets";
        case WaveObjectKind::OBSTACLE:
        case WaveObjectKind::OBSTACLE_WAYPOINT: return "obstacles";
        case WaveObjectKind::DESTROYER_ZONE: return "destroyerZones";
        case WaveObjectKind::BORDER_LEFT_BOTTOM:
        case WaveObjectKind::BORDER_RIGHT_TOP: return "borders";
    }
    return {};
}

// Where an object's place is written: its entry's position or centre, or the point itself.
std::string PositionPath(const WaveObjectRef& ref) {
    const std::string entry = WaveDocument::PathOf(ref);
    switch (ref.kind) {
        case WaveObjectKind::HUMAN:
        case WaveObjectKind::EXIT:
        case WaveObjectKind::TARGET:
        case WaveObjectKind::OBSTACLE: return entry + "/position";
        case WaveObjectKind::DESTROYER_ZONE: return entry + "/center";
        // Group positions, waypoints and border corners are themselves [x, y, z] arrays, so their
        // own path is already the place.
        default: return entry;
    }
}

// The route that travels with an object when it moves, and where a waypoint is added.
const char* RouteOf(WaveObjectKind kind) {
    switch (kind) {
        case WaveObjectKind::HUMAN:
        case WaveObjectKind::HUMAN_WAYPOINT: return "patrolPath";
        case WaveObjectKind::OBSTACLE:
        case WaveObjectKind::OBSTACLE_WAYPOINT: return "path";
        default: return nullptr;
    }
}

// Writes a new place for one object and shifts its route by the same amount. A human moved from
// (1, 0, 2) to (3, 0, 2) takes a waypoint at (5, 0, 0) to (7, 0, 0). Moving a single waypoint
// changes that point alone.
class Move : public WaveCommand {
public:
    Move(WaveObjectRef ref, engine::Vector3 to) : ref_(ref), to_(to) {}
    bool Apply(Json& wave) const override {
        Json* place = At(wave, PositionPath(ref_));
        // Read by value before the place is overwritten, since the shift of the route is measured
        // from the old position. An object without a readable position refuses the move.
        const std::optional<engine::Vector3> from = ReadPoint(place);
        if (!from) return false;
        *place = Point(to_);
        if (ref_.kind == WaveObjectKind::HUMAN || ref_.kind == WaveObjectKind::OBSTACLE) {
            // The route is the object's own: it goes along, keeping its shape.
            Json* route = At(wave, WaveDocument::PathOf(ref_) + "/" + RouteOf(ref_.kind));
            if (route && route->is_array()) {
                const engine::Vector3 delta = to_ - *from;
                for (Json& point : *route) {
                    // An entry that is not a point is left as it stands and does not stop the rest
                    // of the route from moving.
                    if (const auto p = ReadPoint(&point)) point = Point(*p + delta);
                }
            }
        }
        return true;
    }
    std::string Describe() const override { return std::string("move ") + WaveObjectKindName(ref_.kind); }

private:
    WaveObjectRef ref_;
    engine::Vector3 to_;
};

// Writes one field given by its JSON pointer. The parent must already exist and be an object, so
// Set can add a missing field to an entry but cannot create the entry, nor replace an element of
// an array.
class Set : public WaveCommand {
public:
    Set(std::string path, FieldValue value) : path_(std::move(path)), value_(std::move(value)) {}
    bool Apply(Json& wave) const override {
        Json::json_pointer pointer;
        // The pointer's constructor throws on malformed text, for example a path that does not
        // begin with "/". Such a path is refused like any other command that cannot apply.
        try {
            pointer = Json::json_pointer(path_);
        } catch (const nlohmann::json::exception&) {
            return false;
        }
        // An empty pointer means the whole document, which has no parent to write into.
        if (pointer.empty()) return false;
        Json* parent = At(wave, pointer.parent_pointer().to_string());
        if (!parent || !parent->is_object()) return false;
        const std::string key = pointer.back();
        const Json value = std::visit(
            [](const auto& v) -> Json {
                using T = std::decay_t<decltype(v)>;
                // Floats and points go through the same rounding as moved positions; whole
                // numbers, truth values and texts are stored as given.
                if constexpr (std::is_same_v<T, float>) return Rounded(v);
                else if constexpr (std::is_same_v<T, engine::Vector3>) return Point(v);
                else return v;
            },
            value_);
        // A field already in the file keeps its kind, so a text cannot replace a number. A field
        // that is absent takes whatever kind the caller gives.
        if (auto it = parent->find(key); it != parent->end() && !SameKind(*it, value)) return false;
        // An absent isGold already reads as false, so clearing it removes the field instead of
        // writing false. This comes after the kind check, so an isGold of another kind is refused,
        // not erased.
        if (key == "isGold" && value.is_boolean() && !value.get<bool>()) {
            parent->erase(key);
        } else {
            (*parent)[key] = value;
        }
        return true;
    }
    std::string Describe() const override { return "set " + path_; }

private:
    static bool SameKind(const Json& old, const Json& value) {
        // A number written as a whole one takes only whole numbers, so a count of 3 refuses 2.5.
        // One written with a fraction takes either.
        if (old.is_number() && value.is_number()) return old.is_number_float() || !value.is_number_float();
        return old.type() == value.type();
    }
    std::string path_;
    FieldValue value_;
};

// Adds one entry or point. `owner_` matters only for the kinds that live inside another entry: its
// index picks the group, human or obstacle, and its sub picks the waypoint to insert after. Border
// corners cannot be added.
class Add : public WaveCommand {
public:
    Add(WaveObjectKind kind, engine::Vector3 at, WaveObjectRef owner, std::string config)
        : kind_(kind), at_(at), owner_(owner), config_(std::move(config)) {}
    bool Apply(Json& wave) const override {
        switch (kind_) {
            case WaveObjectKind::HUMAN:
                // A wave marked isOptimised takes no single humans. Group positions can still be
                // added to it.
                if (wave.value("isOptimised", false)) return false;
                return Append(wave, "humans", Json{{"position", Point(at_)}});
            case WaveObjectKind::EXIT:
            case WaveObjectKind::TARGET: {
                const bool exit = kind_ == WaveObjectKind::EXIT;
                return Append(wave, exit ? "exits" : "targets",
                              Json{{"position", Point(at_)},
                                   {"config", config_.empty() ? (exit ? kDefaultExitConfig : kDefaultTargetConfig)
                                                              : config_}});
            }
            case WaveObjectKind::OBSTACLE:
                return Append(wave, "obstacles",
                              Json{{"config", config_.empty() ? kDefaultObstacleConfig : config_},
                                   {"position", Point(at_)},
                                   {"size", Point({1.0f, 1.0f, 1.0f})}});
            case WaveObjectKind::DESTROYER_ZONE:
                return Append(wave, "destroyerZones", Json{{"center", Point(at_)}, {"size", Point({2.0f, 2.0f, 2.0f})}});
            case WaveObjectKind::GROUP_POSITION: {
                // The group and its positions list must already be there: unlike Append(), this
                // does not create them. The new point goes to the end.
                Json* positions = At(wave, "/humanParents/" + std::to_string(owner_.index) + "/positions");
                if (!positions || !positions->is_array()) return false;
                positions->push_back(Point(at_));
                return true;
            }
            case WaveObjectKind::HUMAN_WAYPOINT:
            case WaveObjectKind::OBSTACLE_WAYPOINT: return AddWaypoint(wave);
            default: return false;
        }
    }
    std::string Describe() const override { return std::string("add ") + WaveObjectKindName(kind_); }

private:
    static bool Append(Json& wave, const char* list, Json entry) {
        // Indexing a missing field creates it as null, which the next line turns into an empty
        // list. That lets the first exit or obstacle go into a wave that had none. A field that
        // holds something other than a list is refused.
        Json& items = wave[list];
        if (items.is_null()) items = Json::array();
        if (!items.is_array()) return false;
        items.push_back(std::move(entry));
        return true;
    }
    // Inserts after the waypoint in `owner_.sub`, or at the end when sub is negative or past the
    // route. With three waypoints, sub 0 puts the new one at index 1 and sub -1 at index 3.
    bool AddWaypoint(Json& wave) const {
        const WaveObjectKind ownerKind =
            kind_ == WaveObjectKind::HUMAN_WAYPOINT ? WaveObjectKind::HUMAN : WaveObjectKind::OBSTACLE;
        const std::string entry = WaveDocument::PathOf({ownerKind, owner_.index, -1});
        Json* owner = At(wave, entry);
        // Copied out as a value before the route field is touched: adding a field to the owner may
        // move its stored fields, which would leave a pointer to the position dangling.
        const std::optional<engine::Vector3> home = ReadPoint(At(wave, entry + "/position"));
        if (!owner || !owner->is_object() || !home) return false;
        Json& route = (*owner)[RouteOf(kind_)];
        if (route.is_null()) route = Json::array({Point(*home)});  // a route starts where its owner stands
        if (!route.is_array()) return false;
        const auto count = static_cast<int>(route.size());
        // For an empty list count is 0, so `after` becomes -1 and the point goes in at index 0.
        const int after = owner_.sub < 0 || owner_.sub >= count ? count - 1 : owner_.sub;
        route.insert(route.begin() + (after + 1), Point(at_));
        return true;
    }
    WaveObjectKind kind_;
    engine::Vector3 at_;
    WaveObjectRef owner_;
    std::string config_;
};

// Erases one element from the list that holds it. Later elements move down by one, so a
// WaveObjectRef taken before the removal may name a different object afterwards.
class Remove : public WaveCommand {
public:
    explicit Remove(WaveObjectRef ref) : ref_(ref) {}
    bool Apply(Json& wave) const override {
        // The two corners are named fields of one object, not list elements, so there is nothing
        // to take out singly.
        if (ref_.kind == WaveObjectKind::BORDER_LEFT_BOTTOM || ref_.kind == WaveObjectKind::BORDER_RIGHT_TOP)
            return false;
        const Json::json_pointer pointer(WaveDocument::PathOf(ref_));
        Json* list = At(wave, pointer.parent_pointer().to_string());
        if (!list || !list->is_array()) return false;
        // The number that counts is the last step of the path: sub for a point inside an entry,
        // index for an entry itself. For "/humans/2/patrolPath/0" it is 0. A negative number turns
        // into a huge unsigned one and fails the range check below.
        const auto index = static_cast<size_t>(ref_.kind == WaveObjectKind::HUMAN_WAYPOINT ||
                                                        ref_.kind == WaveObjectKind::OBSTACLE_WAYPOINT ||
                                                        ref_.kind == WaveObjectKind::GROUP_POSITION
                                                    ? ref_.sub
                                                    : ref_.index);
        if (index >= list->size()) return false;
        list->erase(index);
        // A route with no point left is no route: the field goes, as in the files without one.
        if (list->empty() && (ref_.kind == WaveObjectKind::HUMAN_WAYPOINT || ref_.kind == WaveObjectKind::OBSTACLE_WAYPOINT)) {
            // Two steps up from the waypoint is its owner: "/humans/2/patrolPath/0" leads to
            // "/humans/2", where the patrolPath field is erased.
            At(wave, pointer.parent_pointer().parent_pointer().to_string())->erase(RouteOf(ref_.kind));
        }
        return true;
    }
    std::string Describe() const override { return std::string("remove ") + WaveObjectKindName(ref_.kind); }

private:
    WaveObjectRef ref_;
};

// Writes a value on one line with a space after each comma and colon, as in {"position": [1.0,
// 0.0, 2.5]}. It calls itself for nested values and leaves numbers, texts, true, false and null to
// dump().
void WriteInline(const Json& v, std::string& out) {
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : v.items()) {
            if (!first) out += ", ";
            first = false;
            // Dumping the key as a JSON text adds the quotes and escapes what needs escaping.
            out += Json(key).dump();
            out += ": ";
            WriteInline(item, out);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            WriteInline(v[i], out);
        }
        out += ']';
    } else {
        out += v.dump();
    }
}

}  // namespace

// These words serve both the undo labels ("move exit") and the numbered names from Objects()
// ("exit 2"), so a change here shows in both.
const char* WaveObjectKindName(WaveObjectKind kind) {
    switch (kind) {
        case WaveObjectKind::HUMAN: return "human";
        case WaveObjectKind::GROUP_POSITION: return "group position";
        case WaveObjectKind::HUMAN_WAYPOINT: return "patrol waypoint";
        case WaveObjectKind::EXIT: return "exit";
        case WaveObjectKind::TARGET: return "target";
        case WaveObjectKind::OBSTACLE: return "obstacle";
        case WaveObjectKind::OBSTACLE_WAYPOINT: return "obstacle waypoint";
        case WaveObjectKind::DESTROYER_ZONE: return "destroyer zone";
        case WaveObjectKind::BORDER_LEFT_BOTTOM: return "border left-bottom";
        case WaveObjectKind::BORDER_RIGHT_TOP: return "border right-top";
    }
    return "object";
}

// The command classes are local to this file, so these four functions are how other code gets one.
// Building a command checks nothing: a bad path or index shows only when Do() applies it and
// returns false.
std::unique_ptr<WaveCommand> MoveCommand(WaveObjectRef ref, engine::Vector3 to) {
    return std::make_unique<Move>(ref, to);
}
std::unique_ptr<WaveCommand> SetCommand(std::string path, FieldValue value) {
    return std::make_unique<Set>(std::move(path), std::move(value));
}
std::unique_ptr<WaveCommand> AddCommand(WaveObjectKind kind, engine::Vector3 at, WaveObjectRef owner,
                                        std::string config) {
    return std::make_unique<Add>(kind, at, owner, std::move(config));
}
std::unique_ptr<WaveCommand> RemoveCommand(WaveObjectRef ref) { return std::make_unique<Remove>(ref); }

// Puts each top-level field on its own line and each element of a non-empty top-level list on a
// line below it, with everything deeper kept inline. One human is thus one line, and moving it
// changes one line of the file. Fields come out in the order the ordered JSON holds them.
std::string WriteLaidOutJson(const Json& value) {
    // An empty object is written as "{}" on one line, and a value that is not an object goes
    // inline as well.
    if (!value.is_object() || value.empty()) {
        std::string out;
        WriteInline(value, out);
        return out + "\n";
    }
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, item] : value.items()) {
        if (!first) out += ",\n";
        first = false;
        out += "  " + Json(key).dump() + ": ";
        if (item.is_array() && !item.empty()) {
            out += "[\n";
            for (size_t i = 0; i < item.size(); ++i) {
                out += i ? ",\n    " : "    ";
                WriteInline(item[i], out);
            }
            out += "\n  ]";
        } else {
            WriteInline(item, out);
        }
    }
    return out + "\n}\n";
}

// Holds the whole wave before and after the edit, so undo and redo only swap documents and
// commands need no inverse. The cost is two full copies per step.
struct WaveDocument::Step {
    std::string label;
    Json before;
    Json after;
};

WaveDocument::WaveDocument() : wave_(std::make_unique<Json>()) {}
// Defined here because Step is complete only in this file, and destroying the undo and redo lists
// needs its full definition.
WaveDocument::~WaveDocument() = default;

// Returns null on failure and fills `error` when it is given. Only the JSON syntax and the
// outermost object are checked here; entries of the wrong shape are kept and written back as they
// were.
std::unique_ptr<WaveDocument> WaveDocument::Parse(std::string_view text, std::string file, std::string* error) {
    std::unique_ptr<WaveDocument> doc(new WaveDocument());
    try {
        *doc->wave_ = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = file + ": not valid JSON: " + e.what();
        return nullptr;
    }
    if (!doc->wave_->is_object()) {
        if (error) *error = file + ": a wave file holds one JSON object";
        return nullptr;
    }
    doc->file_ = std::move(file);
    return doc;
}

std::string WaveDocument::Write() const { return WriteLaidOutJson(*wave_); }

bool WaveDocument::IsOptimised() const { return wave_->value("isOptimised", false); }

// Builds the JSON pointer of an object, such as "/exits/1" or "/humans/2/patrolPath/0". Numbers
// count from 0 here, while the labels count from 1. It looks nothing up, so the path may lead
// nowhere; At() settles that.
std::string WaveDocument::PathOf(const WaveObjectRef& ref) {
    const std::string list = "/" + ListOf(ref.kind) + "/";
    const std::string entry = list + std::to_string(ref.index);
    switch (ref.kind) {
        case WaveObjectKind::GROUP_POSITION: return entry + "/positions/" + std::to_string(ref.sub);
        case WaveObjectKind::HUMAN_WAYPOINT: return entry + "/patrolPath/" + std::to_string(ref.sub);
        case WaveObjectKind::OBSTACLE_WAYPOINT: return entry + "/path/" + std::to_string(ref.sub);
        // A wave has one of each corner, so the index is ignored.
        case WaveObjectKind::BORDER_LEFT_BOTTOM: return list + "leftBottom";
        case WaveObjectKind::BORDER_RIGHT_TOP: return list + "rightTop";
        default: return entry;
    }
}

// Lists what can be placed, in a fixed order: each human followed by its waypoints, then groups,
// exits, targets, destroyer zones, obstacles with their waypoints, and last the borders.
// PickNear() relies on this order to settle ties.
std::vector<WaveObject> WaveDocument::Objects() const {
    std::vector<WaveObject> objects;
    const Json& w = *wave_;
    auto add = [&](WaveObjectRef ref, std::string label) {
        // An entry without a readable position is left out, but the others keep their index in the
        // file. If the second of three humans is malformed, the list shows "human 1" and "human
        // 3".
        if (const auto p = PositionOf(ref)) objects.push_back({ref, std::move(label), *p});
    };
    auto list = [&](const char* name) -> const Json* {
        const auto it = w.find(name);
        return it != w.end() && it->is_array() ? &*it : nullptr;
    };
    auto routeOf = [&](const Json& entry, const char* route, WaveObjectKind kind, int owner, const std::string& name) {
        const auto it = entry.find(route);
        if (it == entry.end() || !it->is_array()) return;
        for (size_t j = 0; j < it->size(); ++j)
            add({kind, owner, static_cast<int>(j)}, name + " waypoint " + std::to_string(j + 1));
    };
    if (const Json* humans = list("humans")) {
        for (size_t i = 0; i < humans->size(); ++i) {
            const Json& h = (*humans)[i];
            const bool gold = h.is_object() && h.value("isGold", false);
            const std::string name = "human " + std::to_string(i + 1);
            add({WaveObjectKind::HUMAN, static_cast<int>(i)}, name + (gold ? " (gold)" : ""));
            if (h.is_object()) routeOf(h, "patrolPath", WaveObjectKind::HUMAN_WAYPOINT, static_cast<int>(i), name);
        }
    }
    if (const Json* groups = list("humanParents")) {
        for (size_t g = 0; g < groups->size(); ++g) {
            const Json& group = (*groups)[g];
            // The check for the field comes first because indexing a constant object by a missing
            // key is not allowed.
            if (!group.is_object() || !group.contains("positions") || !group["positions"].is_array()) continue;
            const std::string name = group.value("name", std::string("group"));
            for (size_t j = 0; j < group["positions"].size(); ++j)
                add({WaveObjectKind::GROUP_POSITION, static_cast<int>(g), static_cast<int>(j)},
                    name + " " + std::to_string(j + 1));
        }
    }
    for (const auto& [kind, name] : {std::pair{WaveObjectKind::EXIT, "exits"}, std::pair{WaveObjectKind::TARGET, "targets"},
                                     std::pair{WaveObjectKind::DESTROYER_ZONE, "destroyerZones"}}) {
        if (const Json* entries = list(name)) {
            for (size_t i = 0; i < entries->size(); ++i)
                add({kind, static_cast<int>(i)}, std::string(WaveObjectKindName(kind)) + " " + std::to_string(i + 1));
        }
    }
    if (const Json* obstacles = list("obstacles")) {
        for (size_t i = 0; i < obstacles->size(); ++i) {
            const Json& o = (*obstacles)[i];
            std::string name = "obstacle " + std::to_string(i + 1);
            std::string config = o.is_object() ? o.value("config", std::string()) : std::string();
            // Shortens the config to its bare name for the label: "obstacles/Crate.json" loses its
            // folder, then its extension, and shows as "obstacle 1 (Crate)". The obstacle's
            // waypoints use the name without the bracket.
            if (const size_t slash = config.rfind('/'); slash != std::string::npos) config = config.substr(slash + 1);
            if (const size_t dot = config.rfind('.'); dot != std::string::npos) config = config.substr(0, dot);
            add({WaveObjectKind::OBSTACLE, static_cast<int>(i)}, name + (config.empty() ? "" : " (" + config + ")"));
            if (o.is_object()) routeOf(o, "path", WaveObjectKind::OBSTACLE_WAYPOINT, static_cast<int>(i), name);
        }
    }
    // A wave that writes no borders gets no border objects, since there is no position in the file
    // to show or move.
    add({WaveObjectKind::BORDER_LEFT_BOTTOM, 0}, WaveObjectKindName(WaveObjectKind::BORDER_LEFT_BOTTOM));
    add({WaveObjectKind::BORDER_RIGHT_TOP, 0}, WaveObjectKindName(WaveObjectKind::BORDER_RIGHT_TOP));
    return objects;
}

std::optional<engine::Vector3> WaveDocument::PositionOf(const WaveObjectRef& ref) const {
    return ReadPoint(At(*wave_, PositionPath(ref)));
}

// Measures on the ground plane, x against z, so height plays no part. The radius is inclusive, and
// null means nothing lies within it.
std::optional<WaveObjectRef> WaveDocument::PickNear(engine::Vector3 ground, float radius) const {
    std::optional<WaveObjectRef> best;
    float bestDistance = radius;
    for (const WaveObject& o : Objects()) {
        const float d = glm::length(engine::Vector2(o.position.x - ground.x, o.position.z - ground.z));
        // At equal distance the first found stays. A new route starts at its owner's position, so
        // a pick there gives the human or obstacle and not its first waypoint.
        if (d <= bestDistance && (!best || d < bestDistance)) {
            best = o.ref;
            bestDistance = d;
        }
    }
    return best;
}

// Only the type held in `kindOf` matters, not its value. A field written as 7 reads as 7 for a
// whole number and as 7.0 for a float; one written as 7.5 gives nothing when a whole number is
// asked for.
std::optional<FieldValue> WaveDocument::Field(const std::string& path, FieldValue kindOf) const {
    const Json* v = At(*wave_, path);
    if (!v) return std::nullopt;
    return std::visit(
        [v](const auto& kind) -> std::optional<FieldValue> {
            using T = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                if (!v->is_number_integer()) return std::nullopt;
                const auto n = v->get<int64_t>();
                if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                    return std::nullopt;
                return FieldValue(static_cast<int32_t>(n));
            } else if constexpr (std::is_same_v<T, float>) {
                if (!v->is_number()) return std::nullopt;
                return FieldValue(v->get<float>());
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!v->is_boolean()) return std::nullopt;
                return FieldValue(v->get<bool>());
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (!v->is_string()) return std::nullopt;
                return FieldValue(v->get<std::string>());
            } else {
                const auto p = ReadPoint(v);
                if (!p) return std::nullopt;
                return FieldValue(*p);
            }
        },
        kindOf);
}

// The one way commands change the wave. Edits with the same non-empty merge key in a row form a
// single undo step, so a drag that sends many moves can be undone at once.
bool WaveDocument::Do(std::unique_ptr<WaveCommand> command, std::string_view mergeKey) {
    if (!command) return false;
    // The command works on a copy. One that fails halfway, perhaps after creating an empty field,
    // leaves the wave, the history and the revision as they were.
    Json edited = *wave_;
    if (!command->Apply(edited)) return false;
    if (!mergeKey.empty() && mergeKey == mergeKey_ && !undo_.empty()) {
        // Only the end state moves on. The step keeps its first `before` and its first label:
        // moves from 1 to 2 to 3 under one key undo straight back to 1.
        undo_.back().after = edited;
    } else {
        undo_.push_back({command->Describe(), *wave_, edited});
    }
    *wave_ = std::move(edited);
    // The undone steps hold whole documents that lack this edit, so redoing one would wipe it out.
    redo_.clear();
    mergeKey_ = std::string(mergeKey);
    ++revision_;
    return true;
}

// Puts back the document from before the last step and hands the step to redo. Returns false when
// there is nothing to undo.
bool WaveDocument::Undo() {
    if (undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    *wave_ = step.before;
    // The step moves over with both snapshots, which is why the line above copies `before` instead
    // of moving it out.
    redo_.push_back(std::move(step));
    // Ends the run of merged edits. Otherwise the next edit with the same key would be folded into
    // an older step, and undoing it would go back too far.
    mergeKey_.clear();
    // Counts up on undo as well, so a revision number is not reused for an earlier state of the
    // wave.
    ++revision_;
    return true;
}

// Mirror of Undo(): it restores `after` and returns the step to the undo list. It also clears the
// merge key, so the next edit starts a step of its own.
bool WaveDocument::Redo() {
    if (redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    *wave_ = step.after;
    undo_.push_back(std::move(step));
    mergeKey_.clear();
    ++revision_;
    return true;
}

// Empty text means there is no step to undo.
std::string WaveDocument::UndoLabel() const { return undo_.empty() ? std::string() : undo_.back().label; }
std::string WaveDocument::RedoLabel() const { return redo_.empty() ? std::string() : redo_.back().label; }

}  // namespace pellimo::editor
