// pellimo: plays the game in a window, or headless where there is no display.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/HeadlessLoop.h"

namespace {
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
}  // namespace

int main(int argc, char** argv) {
    using namespace pellimo::app;
    ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::fprintf(stderr, "pellimo: %s\n", parsed.error.c_str());
        return 2;
    }
    const AppOptions& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.checkContent) return CheckContent(ResolveContentDir(*options.checkContent));
    if (!options.headless) {
        if (HasDisplay()) {
            std::fprintf(stderr, "pellimo: this build has no window yet; running headless\n");
        } else {
            std::fprintf(stderr, "pellimo: no display found; running headless\n");
        }
    }
    return RunHeadless(options);
}
