// ScriptedInput: parsing the pointer script and replaying it by unscaled time.
#include "engine/input/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Errors.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"

namespace engine {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

bool Number(std::string_view word, double& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

}  // namespace

ScriptedInput ScriptedInput::Parse(std::string_view text, const std::string& fileName) {
    ScriptedInput script;
    Vector2 last{0.0f};
    double lastSeconds = 0.0;
    int lineNumber = 0;
    int downLine = 0;  // the line that landed the finger, 0 while it is lifted
    int backgroundLine = 0;  // the line that sent the game to the background, 0 in the foreground
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty() || w[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& reason) {
            throw FormatError(fileName + ":" + std::to_string(lineNumber) + ": bad input event '" +
                              std::string(line) + "': " + reason);
        };
        ScriptedPointerEvent e;
        e.line = lineNumber;
        if (!Number(w[0], e.seconds) || e.seconds < 0.0) fail("the time must be seconds >= 0");
        if (e.seconds < lastSeconds)
            fail("events must be in time order (after " + std::to_string(lastSeconds) + " s)");
        if (w.size() > 1 && (w[1] == "background" || w[1] == "foreground")) {
            const bool paused = w[1] == "background";
            if (w.size() != 2) fail("'" + std::string(w[1]) + "' takes nothing more: '<seconds> " + std::string(w[1]) + "'");
            if (paused && backgroundLine != 0)
                fail("the game is already in the background (since line " + std::to_string(backgroundLine) + ")");
            if (!paused && backgroundLine == 0) fail("the game is not in the background");
            backgroundLine = paused ? lineNumber : 0;
            lastSeconds = e.seconds;
            script.appEvents_.push_back({e.seconds, paused, lineNumber});
            if (end == text.size()) break;
            continue;
        }
        const bool withPosition = w.size() > 1 && (w[1] == "down" || w[1] == "move");
        if (w.size() > 1 && w[1] == "up") {
            if (w.size() != 2) fail("'up' takes no position: '<seconds> up'");
            // The game would drop it: there is no finger to lift.
            if (downLine == 0) fail("the finger is not down");
            downLine = 0;
            e.phase = PointerPhase::UP;
            e.fraction = last;
        } else if (withPosition) {
            if (w.size() != 4) fail("expected '<seconds> " + std::string(w[1]) + " <x> <y>'");
            double x = 0.0, y = 0.0;
            if (!Number(w[2], x) || !Number(w[3], y) || x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0) {
                fail("x and y are screen fractions from 0 to 1");
            }
            e.phase = w[1] == "down" ? PointerPhase::DOWN : PointerPhase::MOVE;
            if (e.phase == PointerPhase::DOWN) {
                // The game would drop it, position and all: the finger is down already.
                if (downLine != 0)
                    fail("the finger is already down (since line " + std::to_string(downLine) + ")");
                downLine = lineNumber;
            }
            e.fraction = last = Vector2(static_cast<float>(x), static_cast<float>(y));
        } else {
            fail("expected '<seconds> down <x> <y>', '<seconds> move <x> <y>', '<seconds> up', "
                 "'<seconds> background' or '<seconds> foreground'");
        }
        lastSeconds = e.seconds;
        script.events_.push_back(e);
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

std::vector<ScriptedAppEvent> ScriptedInput::TakeAppEvents(double seconds) {
    std::vector<ScriptedAppEvent> due;
    while (nextApp_ < appEvents_.size() && appEvents_[nextApp_].seconds <= seconds + 1e-9)
        due.push_back(appEvents_[nextApp_++]);
    return due;
}

void ScriptedInput::Poll(int64_t /*frame*/, InputQueue& queue) {
    const double now = Runtime::HasCurrent() ? Runtime::Current().Clock().unscaledTime : 0.0;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // A small tolerance: frame times are sums of 1/60 s, a script's times are written decimals.
    while (next_ < events_.size() && events_[next_].seconds <= now + 1e-9) {
        const ScriptedPointerEvent& e = events_[next_++];
        queue.Push(
            PointerEvent{e.phase, Vector2(e.fraction.x * width, (1.0f - e.fraction.y) * height)});
    }
}

}  // namespace engine
