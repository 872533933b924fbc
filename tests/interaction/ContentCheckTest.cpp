// The content check reads the ladle's and the humans' assets in one pass: a fault in each is
// named, not only the first checker's.
#include <sys/wait.h>
#include <cstdio>

#include "GameSceneKit.h"

namespace pellimo::testing {
namespace {

TEST(ContentCheckBoth, FaultsOfTheLadleAndOfTheHumansAreBothNamed) {
    ContentCopy content;
    content.Patch("ladle/LadleConfig.json", {{"maxSpeed", "fast"}});
    content.Patch("humans/CommonHuman.json", {{"speed", -1}});
    const std::string command =
        std::string(PELLIMO_BINARY) + " --check-content " + content.Dir().string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_NE(out.find("ladle/LadleConfig.json: maxSpeed = \"fast\""), std::string::npos) << out;
    EXPECT_NE(out.find("humans/CommonHuman.json: speed = -1"), std::string::npos) << out;
}

}  // namespace
}  // namespace pellimo::testing
