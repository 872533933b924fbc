// pellimo: plays the game in a window, or headless where there is no display.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/AppPaths.h"
#include "app/ArchiveListing.h"
#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/Cosmetics.h"
#include "app/HeadlessLoop.h"
#include "app/SaveTools.h"
#include "app/NotificationsMode.h"
#include "app/WindowLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/QuitSignals.h"
#include "engine/sdk/CrashReporting.h"

int main(int argc, char** argv) {
    using namespace pellimo::app;
    // First: a crash from here on leaves a report (on standard error until the data folder is known).
    engine::sdk::CrashReporting::Install();
    engine::QuitSignals::Install();
    ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::fprintf(stderr, "pellimo: %s\n", parsed.error.c_str());
        return 2;
    }
    AppOptions& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.verbose) engine::Log::SetMinimumLevel(engine::LogLevel::DEBUG);
    if (options.listArchive) return ListArchive(*options.listArchive);
    if (options.checkContent) return CheckContent(ResolveContentDir(*options.checkContent), AssetsDir(options));
    if (options.printSaves) return PrintSaves(options);
    if (options.notifications) return PrintPendingNotifications(options);
    try {
        engine::sdk::CrashReporting::SetDataFolder(engine::ResolveDataFolder(options.dataDir));
    } catch (const std::exception&) {
        // No data folder: the run reports that itself; crash reports stay on standard error.
    }
    if (!options.headless) {
        engine::WindowOptions window;
        window.width = options.windowWidth;
        window.height = options.windowHeight;
        std::string error;
        if (auto w = engine::Window::Open(window, error)) {
            if (options.reportPath) {
                std::fprintf(stderr, "pellimo: --report is written by headless runs (add --headless)\n");
                return 2;
            }
            try {
                return RunWindow(options, *w);
            } catch (const std::exception& e) {  // the GPU refused the renderer's set-up
                std::fprintf(stderr, "pellimo: %s\n", e.what());
                return 1;
            }
        }
        // No display: the bot plays headless (unless a script does), and a picture of the play
        // is left where the player can find it.
        if (const std::string bad = CheckHeadlessCombination(options); !bad.empty()) {
            std::fprintf(stderr, "pellimo: %s\n", bad.c_str());
            return 2;
        }
        if (!options.inputScript && !options.uiScript) options.autoplay = true;
        try {
            if (!options.screenshotPath) {
                options.screenshotPath = DataDir(options) + "/screenshots/headless.png";
                // Two seconds in, the bot is at work on level 1 (by the last frame it may be over);
                // behind the loading screen, two seconds after its fade-out (about frame 150).
                const int frame = options.loadingScreen ? 270 : 120;
                if (options.screenshotAt.empty()) options.screenshotAt = {std::min(options.frames, frame)};
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pellimo: %s\n", e.what());
            return 1;
        }
        std::fprintf(stderr, "pellimo: %s; running headless for %d frames%s, screenshot to %s\n",
                     error.c_str(), options.frames, options.autoplay ? " with the bot playing" : "", options.screenshotPath->c_str());
    }
    return RunHeadless(options);
}
