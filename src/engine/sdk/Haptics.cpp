// Haptics: SDL game-controller rumble and the call record.
#include "engine/sdk/Haptics.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps one process-wide state: whether controller support is up, the controller in use and the
// descriptor of the record file. Start calls Stop first, so a repeated Start releases the old
// descriptor and controller before it takes new ones. Vibrate clamps the length, asks Controller
// for a usable device, rumbles it if there is one, and then appends a record line either way. No
// lock guards the state, so the calls must stay on one thread.
struct HapticsState {
    bool controllers = false;
    SDL_GameController* controller = nullptr;
    int record = -1;  // descriptor of haptics.jsonl
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

// A JSON-lines file opened for appending; a last line cut short by a crash is closed first, so
// the next line starts on a line of its own.
int OpenRecord(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Opened for reading as well as appending, because the last byte is read back through this
    // same descriptor.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("haptics: cannot record to '" + path.string() + "': " + std::strerror(errno));
        return -1;
    }
    struct stat st {};
    char last = '\n';
    // An empty file is skipped, as it has no last byte. With 10 bytes the read is at offset 9; if
    // it fails, no newline is added.
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
        if (::write(fd, "\n", 1) != 1) Log::Warning("haptics: cannot write to '" + path.string() + "'");
    }
    return fd;
}

void Record(const std::string& line) {
    const int fd = State().record;
    if (fd < 0) return;
    const std::string text = line + "\n";  // one write per line
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        Log::Warning("haptics: a record line could not be written");
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Taken as unsigned so that UTF-8 bytes from 0x80 up, negative where char is signed, do
        // not pass the test for control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') out += std::string("\\") + c;
        else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else out += c;
    }
    return out + "\"";
}

SDL_GameController* Controller() {
    HapticsState& s = State();
    if (!s.controllers) return nullptr;
    // A controller unplugged since the last call is closed and forgotten, which lets the loop
    // below look for another.
    if (s.controller && !SDL_GameControllerGetAttached(s.controller)) {
        SDL_GameControllerClose(s.controller);
        s.controller = nullptr;
    }
    // One plugged in since the last vibration is found now.
    for (int i = 0; !s.controller && i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) s.controller = SDL_GameControllerOpen(i);
    }
    return s.controller;
}

}  // namespace

void Haptics::Start(const std::string& dataFolder, bool controllers) {
    Stop();
    HapticsState& s = State();
    if (!dataFolder.empty()) s.record = OpenRecord(std::filesystem::path(dataFolder) / "sdk" / "haptics.jsonl");
    if (controllers) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) s.controllers = true;
        else Log::Debug(std::string("haptics: no game controllers: ") + SDL_GetError());
    }
}

// The controller is closed before its subsystem quits. Each field goes back to its initial value,
// so a second call does nothing.
void Haptics::Stop() {
    HapticsState& s = State();
    if (s.controller) SDL_GameControllerClose(s.controller);
    s.controller = nullptr;
    if (s.controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.controllers = false;
    if (s.record >= 0) ::close(s.record);
    s.record = -1;
}

void Haptics::Vibrate(int64_t milliseconds) {
    // The upper bound is the largest Uint32, the type the rumble call takes: -5 becomes 0, and
    // 5000000000 becomes 4294967295 instead of wrapping in the cast.
    milliseconds = std::clamp<int64_t>(milliseconds, 0, 0xffffffffLL);
    SDL_GameController* controller = Controller();
    // Holds JSON text, not a plain name: the bare word null, or a quoted string from JsonText.
    std::string device = "null";
    if (controller) {
        const char* name = SDL_GameControllerName(controller);
        device = JsonText(name ? name : "game controller");
        if (SDL_GameControllerRumble(controller, 0xFFFF, 0xFFFF, static_cast<Uint32>(milliseconds)) != 0)
            Log::Debug(std::string("haptics: the controller refused to rumble: ") + SDL_GetError());
    } else {
        Log::Debug("haptics: vibrate " + std::to_string(milliseconds) + " ms (no game controller)");
    }
    Record("{\"call\":\"Vibrate\",\"milliseconds\":" + std::to_string(milliseconds) + ",\"device\":" + device + "}");
}

std::string Haptics::ControllerName() {
    SDL_GameController* controller = State().controller;
    const char* name = controller ? SDL_GameControllerName(controller) : nullptr;
    return name ? name : "";
}

}  // namespace engine
