// The content check reads the ladle's and the humans' assets in one pass: a fault in each is
// named, not only the first checker's.
#include "GameSceneKit.h"
#include "support/ProgramRun.h"

namespace pellimo::testing {
namespace {

TEST(ContentCheckBoth, FaultsOfTheLadleAndOfTheHumansAreBothNamed) {
    ContentCopy content;
    content.Patch("ladle/LadleConfig.json", {{"maxSpeed", "fast"}});
    content.Patch("humans/CommonHuman.json", {{"speed", -1}});
    const ProgramRun run = Pellimo("--check-content " + content.Dir().string());
    const std::string& out = run.output;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(out.find("ladle/LadleConfig.json: maxSpeed = \"fast\""), std::string::npos) << out;
    EXPECT_NE(out.find("humans/CommonHuman.json: speed = -1"), std::string::npos) << out;
}

}  // namespace
}  // namespace pellimo::testing
