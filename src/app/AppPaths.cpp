// Data and content folders from flags and the environment.
#include "app/AppPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "engine/platform/DataFolder.h"

namespace pellimo::app {

std::string DataDir(const AppOptions& options) { return engine::ResolveDataFolder(options.dataDir).string(); }

std::string ContentDir(const AppOptions& options) { return ResolveContentDir(options.contentDir).string(); }

// Tries 0001, 0002 and so on against the disk: with 0001 and 0003 present it returns 0002. Nothing
// is created, so two calls without a save between them give the same path.
std::string NextScreenshotPath(const AppOptions& options) {
    const std::filesystem::path folder = std::filesystem::path(DataDir(options)) / "screenshots";
    std::error_code ec;
    for (int i = 1;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot-%04d.png", i);
        // This overload does not throw: a failed check reads as a free name and ends the search.
        if (!std::filesystem::exists(folder / name, ec)) return (folder / name).string();
    }
}

}  // namespace pellimo::app
