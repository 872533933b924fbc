// Haptics: the phone's vibration, on a desktop. A vibration rumbles the first connected SDL game
// controller (both motors, full strength, for its length); with none it is one debug line. Every
// call is recorded as one JSON line in <data>/sdk/haptics.jsonl:
//   {"call":"Vibrate","milliseconds":40,"device":"Xbox Controller"}   ("device":null: no controller)
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Haptics {
public:
    // `dataFolder`: where the record goes (empty: none). `controllers`: look for game controllers
    // (the window; headless runs keep to the debug line).
    static void Start(const std::string& dataFolder, bool controllers);
    static void Stop();
    static void Vibrate(int64_t milliseconds);
    // The controller the last vibration went to (empty: none).
    static std::string ControllerName();
};

}  // namespace engine
