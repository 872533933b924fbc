// The content checker: the same reading the game does at start-up, reported line by line.
#include "app/ContentCheck.h"

#include <cstdio>
#include <cstdlib>

#include "humans/FieldContent.h"

namespace pellimo::app {

std::filesystem::path ResolveContentDir(const std::string& contentDirFlag) {
    if (!contentDirFlag.empty()) return contentDirFlag;
    if (const char* env = std::getenv("PELLIMO_CONTENT_DIR"); env && *env) return env;
    return PELLIMO_SHIPPED_CONTENT_DIR;
}

void PrintContentErrors(const ContentErrors& errors) {
    for (const ContentError& e : errors) std::fprintf(stderr, "%s\n", e.ToLine().c_str());
}

int CheckContent(const std::filesystem::path& dir) {
    ContentReport report = ReadContent(dir);
    if (report.ok()) ReadFieldContent(dir, report.errors, &report.content);
    if (!report.ok()) {
        PrintContentErrors(report.errors);
        return 1;
    }
    std::printf("pellimo: content in %s is good: %d files, %zu levels\n",
                dir.generic_string().c_str(), report.filesRead,
                report.content.levelManager->levels.size());
    return 0;
}

}  // namespace pellimo::app
