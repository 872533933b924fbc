// Data and content folders from flags and the environment.
#include "app/AppPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/CommandLine.h"

namespace pellimo::app {
namespace {
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : "";
}
}  // namespace

std::string DataDir(const AppOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (std::string d = Env("PELLIMO_DATA_DIR"); !d.empty()) return d;
    if (std::string x = Env("XDG_DATA_HOME"); !x.empty()) return x + "/pellimo";
    const std::string home = Env("HOME");
    return (home.empty() ? std::string(".") : home) + "/.local/share/pellimo";
}

std::string ContentDir(const AppOptions& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    return PELLIMO_CONTENT_DIR;
}

std::string NextScreenshotPath(const AppOptions& options) {
    const std::filesystem::path folder = std::filesystem::path(DataDir(options)) / "screenshots";
    std::error_code ec;
    for (int i = 1;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot-%04d.png", i);
        if (!std::filesystem::exists(folder / name, ec)) return (folder / name).string();
    }
}

}  // namespace pellimo::app
