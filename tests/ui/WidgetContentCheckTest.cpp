// The program's content checker names the widgets' faults, file, field and value, and refuses the
// folder; the shipped content passes.
#include <gtest/gtest.h>

#include "support/ContentCopy.h"
#include "support/ProgramRun.h"

namespace pellimo {
namespace {

TEST(WidgetContentCheck, TheCheckerRefusesAWidgetFaultNamingIt) {
    testsupport::ContentCopy copy("widget-check");
    copy.Patch("ui/GiftProgressBarConfig.json", {{"animationTime", 0}});
    copy.Patch("ui/SlidingNumberConfig.json", {{"delayBeforeAnimation", -1}});
    const auto run = Pellimo("--check-content " + copy.Dir().string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("ui/GiftProgressBarConfig.json: animationTime = 0:"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("ui/SlidingNumberConfig.json: delayBeforeAnimation = -1:"), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace pellimo
