// Haptics: a vibration rumbles a connected game controller (SDL's virtual one here) for its
// length; with none it is a debug line; every call is one line in <data>/sdk/haptics.jsonl.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/Haptics.h"
#include "platform/TempFolder.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;

// Records what SDL asks a virtual controller to do, so the tests can compare the rumble sent by
// Haptics with the line it writes to its file. The callback appends to one list shared by the
// whole process, which a test clears before use.
struct Rumble {
    Uint16 low, high;
};
std::vector<Rumble>& Rumbles() {
    static std::vector<Rumble> rumbles;
    return rumbles;
}
// SDL calls this as a plain C function, so it reaches the list through Rumbles(). Returning 0
// reports success.
int OnRumble(void*, Uint16 low, Uint16 high) {
    Rumbles().push_back({low, high});
    return 0;
}

TEST(Haptics, AVibrationRumblesAVirtualGameController) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    // SDL refuses a description whose version is not set.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.name = "Test Pad";
    desc.Rumble = &OnRumble;
    // The pad is attached before Start, so it is already there when Haptics looks for a
    // controller.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    TempFolder data;
    Rumbles().clear();
    engine::Haptics::Start(data.Path().string(), true);
    engine::Haptics::Vibrate(120);
    EXPECT_EQ(engine::Haptics::ControllerName(), "Test Pad");
    // Counted before Stop, because SDL may end a rumble with a further call of zero strengths.
    ASSERT_EQ(Rumbles().size(), 1u);
    EXPECT_EQ(Rumbles()[0].low, 0xFFFF);
    EXPECT_EQ(Rumbles()[0].high, 0xFFFF);
    engine::Haptics::Stop();
    SDL_JoystickDetachVirtual(index);
    SDL_Quit();
    EXPECT_EQ(ReadFile(data / "sdk" / "haptics.jsonl"),
              "{\"call\":\"Vibrate\",\"milliseconds\":120,\"device\":\"Test Pad\"}\n");
}

TEST(Haptics, WithNoControllerADebugLineAndATornRecordIsClosedFirst) {
    TempFolder data;
    std::filesystem::create_directories(data / "sdk");
    testing_support::WriteFile(data / "sdk" / "haptics.jsonl", "{\"call\":\"Vibrate\",\"millis");  // cut short
    engine::LogCapture log;
    engine::Haptics::Start(data.Path().string(), false);
    engine::Haptics::Vibrate(35);
    engine::Haptics::Stop();
    EXPECT_TRUE(log.Contains("vibrate 35 ms (no game controller)"));
    EXPECT_EQ(log.Count(engine::LogLevel::DEBUG), 1);
    // The torn text stays as it was and merely gets its newline. The missing controller is a JSON
    // null, not a text.
    EXPECT_EQ(ReadFile(data / "sdk" / "haptics.jsonl"),
              "{\"call\":\"Vibrate\",\"millis\n{\"call\":\"Vibrate\",\"milliseconds\":35,\"device\":null}\n");
}

}  // namespace
