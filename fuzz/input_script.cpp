// Fuzz target: the bytes as an input script. The parser returns events or throws its own line
// error naming the file and the line; the events it returns are in time order, finite, on the
// screen, and a finger is never landed twice or lifted when up (a tap lands and lifts by itself).
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/input/ScriptedInput.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog log;
    std::vector<engine::ScriptedPointerEvent> events;
    try {
        events = engine::ScriptedInput::Parse(fuzz::Bytes(data, size), "fuzz.txt").Events();
    } catch (const engine::FormatError& e) {
        const std::string message = e.what();
        FUZZ_REQUIRE(message.rfind("fuzz.txt:", 0) == 0, "a line error not naming the file: " + message);
        return 0;
    }
    double last = 0.0;
    bool down = false;
    for (const auto& event : events) {
        FUZZ_REQUIRE(std::isfinite(event.seconds) && event.seconds >= last, "time out of order");
        last = event.seconds;
        FUZZ_REQUIRE(event.fraction.x >= 0.0f && event.fraction.x <= 1.0f && event.fraction.y >= 0.0f &&
                         event.fraction.y <= 1.0f,
                     "a position off the screen");
        if (!event.tap.empty()) {
            // A tap presses and lifts by itself (the lift follows on the next frame).
            FUZZ_REQUIRE(!down, "a tap while the finger is down");
        } else if (event.phase == engine::PointerPhase::DOWN) {
            FUZZ_REQUIRE(!down, "a landing on a down finger");
            down = true;
        } else if (event.phase == engine::PointerPhase::UP) {
            FUZZ_REQUIRE(down, "a lift of no finger");
            down = false;
        }
        FUZZ_REQUIRE(event.line >= 1, "an event with no line");
    }
    return 0;
}
