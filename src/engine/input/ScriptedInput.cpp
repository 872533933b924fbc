// ScriptedInput: parsing the pointer script and replaying it by unscaled time.
#include "engine/input/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/input/UiLocator.h"

namespace engine {
namespace {

// Replays a text script as input. Parse splits it into lines and words, looks the verb up in
// kVerbs and lets that verb's parser check the line against ParseState, so a script that
// contradicts itself is refused at loading. Finger and key events go to events_, background and
// foreground to appEvents_. Afterwards Poll hands out the due events of the first list and
// TakeAppEvents those of the second, each with its own cursor that only moves forward. Taps are
// resolved to a screen point only at replay, through UiLocator.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // Blanks at the end of a line leave i and j equal, so no empty word is added; Parse relies
        // on this when it reads w[0].front().
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The whole word must be a number: "1.5" passes, while "1.5s" stops early and fails. from_chars
// also accepts "inf" and "nan", which isfinite turns away.
bool Number(std::string_view word, double& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// What a verb's parser knows of the lines before: where the finger is.
struct ParseState {
    // The position of the latest down or move, which an up event takes over because its line has
    // none.
    Vector2 last{0.0f};
    int downLine = 0;  // the line that landed the finger, 0 while it is lifted
    int backgroundLine = 0;  // the line that sent the game to the background, 0 in the foreground
    int lineNumber = 0;
    std::vector<int> keyDownLine = std::vector<int>(static_cast<size_t>(Key::COUNT), 0);  // per key, as downLine
};


// One row of the script's grammar. Parse matches name against the second word and joins the usage
// texts into the message for an unknown verb, so a new row shows up there by itself.
struct Verb {
    std::string_view name;
    std::string_view usage;  // after "<seconds> "
    // Fills `e` from the words after the verb, or calls fail(reason). Null: an application event
    // (background, foreground), not the finger's.
    void (*parse)(const std::vector<std::string_view>& args, ParseState& state, ScriptedPointerEvent& e,
                  const std::function<void(const std::string&)>& fail);
};

void ParsePosition(const std::vector<std::string_view>& args, ScriptedPointerEvent& e, std::string_view verb,
                   const std::function<void(const std::string&)>& fail) {
    // The checks here and in the verb parsers count on fail never returning: it throws, so args[0]
    // and args[1] are read only when both exist.
    if (args.size() != 2) fail("expected '<seconds> " + std::string(verb) + " <x> <y>'");
    double x = 0.0, y = 0.0;
    if (!Number(args[0], x) || !Number(args[1], y) || x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0) {
        fail("x and y are screen fractions from 0 to 1");
    }
    e.fraction = Vector2(static_cast<float>(x), static_cast<float>(y));
}

const Verb kVerbs[] = {
    {"down", "down <x> <y>",
     [](const auto& args, ParseState& state, ScriptedPointerEvent& e, const auto& fail) {
         ParsePosition(args, e, "down", fail);
         // The game would drop it, position and all: the finger is down already.
         if (state.downLine != 0) fail("the finger is already down (since line " + std::to_string(state.downLine) + ")");
         state.downLine = state.lineNumber;
         e.phase = PointerPhase::DOWN;
         state.last = e.fraction;
     }},
    {"move", "move <x> <y>",
     [](const auto& args, ParseState& state, ScriptedPointerEvent& e, const auto& fail) {
         // A move is accepted while the finger is up as well, so downLine is not checked.
         ParsePosition(args, e, "move", fail);
         e.phase = PointerPhase::MOVE;
         state.last = e.fraction;
     }},
    {"up", "up",
     [](const auto& args, ParseState& state, ScriptedPointerEvent& e, const auto& fail) {
         if (!args.empty()) fail("'up' takes no position: '<seconds> up'");
         // The game would drop it: there is no finger to lift.
         if (state.downLine == 0) fail("the finger is not down");
         state.downLine = 0;
         e.phase = PointerPhase::UP;
         // After "down 0.2 0.3" and "move 0.5 0.5", up lifts at 0.5 0.5.
         e.fraction = state.last;
     }},
    {"tap", "tap NAME",
     [](const auto& args, ParseState& state, ScriptedPointerEvent& e, const auto& fail) {
         if (args.size() != 1) fail("expected '<seconds> tap NAME' (a UI object's name, without spaces)");
         if (state.downLine != 0) fail("the finger is down (since line " + std::to_string(state.downLine) + ")");
         // Only the landing is stored; replay adds the lift by itself. downLine therefore stays 0,
         // and a later down or tap is accepted.
         e.phase = PointerPhase::DOWN;
         e.tap = std::string(args[0]);
     }},
    {"key", "key NAME down|up",
     [](const auto& args, ParseState& state, ScriptedPointerEvent& e, const auto& fail) {
         if (args.size() != 2 || (args[1] != "down" && args[1] != "up"))
             fail("expected '<seconds> key NAME down' or '<seconds> key NAME up'");
         Key key = Key::SPACE;
         if (!KeyFromName(args[0], key)) fail("'" + std::string(args[0]) + "' names no key (A to Z, LEFT, SPACE, ...)");
         const bool down = args[1] == "down";
         // A reference, so the assignment below updates this key's entry: the line number while it
         // is down, 0 once it is up. Keys are tracked separately and may overlap.
         int& since = state.keyDownLine[static_cast<size_t>(key)];
         if (down && since != 0) fail("the key is already down (since line " + std::to_string(since) + ")");
         if (!down && since == 0) fail("the key is not down");
         since = down ? state.lineNumber : 0;
         e.isKey = true;
         e.key = KeyEvent{key, down};
     }},
    {"background", "background", nullptr},
    {"foreground", "foreground", nullptr},
};

}  // namespace

ScriptedInput ScriptedInput::Parse(std::string_view text, const std::string& fileName) {
    ScriptedInput script;
    script.fileName_ = fileName;
    ParseState state;
    double lastSeconds = 0.0;
    size_t start = 0;
    // A last line without a newline is still read: end is then the text's size, and the checks of
    // end against it leave the loop. Empty text passes through once as a blank line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++state.lineNumber;
        // Load reads in binary mode, so a file with Windows line ends keeps its '\r', which would
        // otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty() || w[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        // Throws with file, line number and the line's text, so the first bad line ends the parse
        // and no partial script is returned.
        const std::function<void(const std::string&)> fail = [&](const std::string& reason) {
            throw FormatError(fileName + ":" + std::to_string(state.lineNumber) + ": bad input event '" +
                              std::string(line) + "': " + reason);
        };
        ScriptedPointerEvent e;
        e.line = state.lineNumber;
        if (!Number(w[0], e.seconds) || e.seconds < 0.0) fail("the time must be seconds >= 0");
        // Equal times are allowed and keep their order in the file. Replay depends on the order,
        // as it stops at the first event that is not yet due.
        if (e.seconds < lastSeconds)
            fail("events must be in time order (after " + std::to_string(lastSeconds) + " s)");
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs) {
            // A line holding only a time matches no verb and ends in the error that lists them
            // all.
            if (w.size() > 1 && w[1] == v.name) verb = &v;
        }
        if (!verb) {
            std::string expected;
            const size_t count = std::size(kVerbs);
            for (size_t i = 0; i < count; ++i) {
                // Nothing before the first usage, " or " before the last and ", " between the
                // others.
                expected += i == 0 ? "" : i + 1 == count ? " or " : ", ";
                expected += "'<seconds> " + std::string(kVerbs[i].usage) + "'";
            }
            fail("expected " + expected);
        }
        // Application events are checked here, since their rows have no parser. They must
        // alternate, starting with background, but a script may end in the background.
        if (!verb->parse) {
            const bool paused = verb->name == "background";
            if (w.size() != 2) fail("'" + std::string(w[1]) + "' takes nothing more: '<seconds> " + std::string(w[1]) + "'");
            if (paused && state.backgroundLine != 0)
                fail("the game is already in the background (since line " + std::to_string(state.backgroundLine) + ")");
            if (!paused && state.backgroundLine == 0) fail("the game is not in the background");
            state.backgroundLine = paused ? state.lineNumber : 0;
            lastSeconds = e.seconds;
            script.appEvents_.push_back({e.seconds, paused, state.lineNumber});
            if (end == text.size()) break;
            continue;
        }
        // A matched verb means there are at least two words, so begin() + 2 is valid; with nothing
        // after the verb the list is empty.
        verb->parse(std::vector<std::string_view>(w.begin() + 2, w.end()), state, e, fail);
        lastSeconds = e.seconds;
        script.events_.push_back(std::move(e));
        if (end == text.size()) break;
    }
    return script;
}

ScriptedInput ScriptedInput::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FormatError(path + ": the input script cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// Returns the application events due by the given time and moves nextApp_ past them, so each is
// handed out once. The comparison has the same tolerance as the one in Poll.
std::vector<ScriptedAppEvent> ScriptedInput::TakeAppEvents(double seconds) {
    std::vector<ScriptedAppEvent> due;
    while (nextApp_ < appEvents_.size() && appEvents_[nextApp_].seconds <= seconds + 1e-9)
        due.push_back(appEvents_[nextApp_++]);
    return due;
}

void ScriptedInput::Poll(int64_t /*frame*/, InputQueue& queue) {
    // Without a Runtime the time stays 0, so only events written for second 0 are replayed.
    const double now = Runtime::HasCurrent() ? Runtime::Current().Clock().unscaledTime : 0.0;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // A tap lifts on the frame after it landed, before anything else of this frame.
    if (liftPending_) {
        liftPending_ = false;
        queue.Push(PointerEvent{PointerPhase::UP, liftAt_});
    }
    // A small tolerance: frame times are sums of 1/60 s, a script's times are written decimals.
    while (next_ < events_.size() && events_[next_].seconds <= now + 1e-9) {
        const ScriptedPointerEvent& e = events_[next_++];
        if (e.isKey) {
            queue.Push(e.key);
            continue;
        }
        if (!e.tap.empty()) {
            PushTap(e, queue);
            // Events due at the same time stay queued until the next Poll, which pushes the lift
            // first. Of two taps at 1.0, the second lands in the frame that lifts the first; in
            // the same frame Input would drop it, the finger being down already.
            if (liftPending_) break;  // the rest waits for the lift
            continue;
        }
        // Script fractions count y from the bottom, screen pixels from the top. On a 540 x 960
        // screen, 0.25 0.75 becomes pixel 135, 240.
        queue.Push(
            PointerEvent{e.phase, Vector2(e.fraction.x * width, (1.0f - e.fraction.y) * height)});
    }
}

// Lands the finger on the named object's centre and arranges the lift for the next Poll. A name
// that is unknown or inactive is logged and skipped without stopping the script; liftPending_ then
// stays false, so no lift follows a landing that never happened.
void ScriptedInput::PushTap(const ScriptedPointerEvent& e, InputQueue& queue) {
    const std::string where = fileName_ + ":" + std::to_string(e.line) + ": tap '" + e.tap + "'";
    UiLocator* locator = UiLocator::Current();
    const LocateResult found = locator ? locator->Locate(e.tap) : LocateResult{};
    switch (found.status) {
        case LocateResult::Status::UNKNOWN:
            Log::Error(where + ": no UI object has that name");
            return;
        case LocateResult::Status::INACTIVE:
            Log::Error(where + ": the UI object is not active");
            return;
        case LocateResult::Status::FOUND: break;
    }
    // The finger lands all the same, as a player's would; the script's author should know.
    if (!found.coveredBy.empty()) Log::Warning(where + ": its centre is covered by '" + found.coveredBy + "'");
    // The centre goes out as it is, without the scaling and y flip that Poll applies to script
    // fractions.
    queue.Push(PointerEvent{PointerPhase::DOWN, found.center});
    liftPending_ = true;
    // Kept from the landing, so the lift comes at the same point even if the object has moved or
    // gone by then.
    liftAt_ = found.center;
}

}  // namespace engine
