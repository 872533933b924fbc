// Running the game in a real window on a virtual X display (Xvfb), for the window tests.
#pragma once

#include <cstdlib>
#include <string>

#include "support/ProgramRun.h"

namespace pellimo {

inline bool HasXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs `shellScript` on a virtual X display; both output streams. `env` goes before xvfb-run
// ("SDL_AUDIODRIVER=dummy").
inline ProgramRun OnXvfb(const std::string& shellScript, const std::string& env = "") {
    return RunCommand("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + env + " xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '" +
                      shellScript + "' 2>&1");
}

// Starts the game with `args`, waits for the screenshot `shot` to appear, then asks the game to
// quit as a desktop would; the script's last line is the game's exit code ("exit=N").
inline std::string ShootThenQuit(const std::string& args, const std::string& shot) {
    return std::string(PELLIMO_BINARY) + " " + args + " --screenshot " + shot + " & pid=$!; for i in $(seq 300); do [ -f " +
           shot + " ] && break; sleep 0.1; done; kill -TERM $pid; wait $pid; echo exit=$?";
}

}  // namespace pellimo
