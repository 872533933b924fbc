// Running the game in a real window on a virtual X display (Xvfb), for the window tests.
#pragma once

#include <cstdlib>
#include <string>

#include "support/ProgramRun.h"

namespace pellimo {

inline bool HasXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs `shellScript` on a virtual X display; both output streams. `env` goes before xvfb-run
// ("SDL_AUDIODRIVER=dummy"). xvfb-run itself sometimes fails to remove its temporary folder when
// several run at once, and then exits with its own status: such a run is made again, once.
inline ProgramRun OnXvfb(const std::string& shellScript, const std::string& env = "") {
    const std::string command = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + env +
                                " xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '" + shellScript + "' 2>&1";
    ProgramRun run = RunCommand(command);
    if (run.output.find("xvfb-run: error: problem while cleaning up temporary directory") != std::string::npos)
        run = RunCommand(command);
    return run;
}

// Starts the game with `args` and asks it to quit, as a desktop would, once it says that it wrote
// the screenshot `shot`: the script waits on the game's own line (or its exit), never on the
// clock, so a slow machine only makes it slower. The output is the game's, then "exit=N".
inline std::string ShootThenQuit(const std::string& args, const std::string& shot) {
    const std::string log = shot + ".log";
    return "mkfifo " + log + "; " + PELLIMO_BINARY + " " + args + " --screenshot " + shot + " >" +
           log + " 2>&1 & pid=$!; while IFS= read -r line; do echo \"$line\"; case \"$line\" in " +
           "*\"screenshot written to\"*) kill -TERM $pid;; esac; done <" + log +
           "; wait $pid; echo exit=$?";
}

}  // namespace pellimo
