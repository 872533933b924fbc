// A headless tour of the gift preview, the reward screen and the fade in the game's scene: taps by
// name through the hit test reach each screen, and the interface's events come out once each,
// after their real-time debounces, with the game paused and no error logged.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace pellimo {
namespace {

TEST(RewardTour, TapsOnTheRewardScreensAndTheFadeRaiseTheirEventsInOrder) {
    testing_support::TempFolder dir;
    const std::string scripts = std::string(PELLIMO_SOURCE_DIR) + "/tests/scripts/ui/";
    const std::string report = (dir / "report.json").string();
    const auto run = Pellimo("--headless --no-loading-screen --level 3 --frames 480 --ui-script " + scripts +
                             "reward_tour.txt --input-script " + scripts + "reward_tour_taps.txt --data-dir " +
                             (dir / "data").string() + " --report " + report);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json events = nlohmann::json::parse(testing_support::ReadFile(report))["ui"]["events"];
    std::vector<std::pair<int, std::string>> got;
    for (const auto& e : events) got.emplace_back(e["frame"].get<int>(), e["name"].get<std::string>());
    ASSERT_EQ(got.size(), 5u) << events.dump();
    EXPECT_EQ(got[0].second, "OnGiftPreviewScreenOpenGiftButtonClick");
    EXPECT_EQ(got[1].second, "OnGiftPreviewScreenContinueButtonClick");
    EXPECT_EQ(got[2].second, "OnGetRewardScreenTouch");
    EXPECT_EQ(got[3].second, "OnFadeOut");
    EXPECT_EQ(got[4].second, "OnFadeIn");
    // The continue tap at 1.5 s and the reward tap at 4 s each wait their 0.3 s of real time.
    EXPECT_NEAR(got[1].first, 90 + 18, 2);
    EXPECT_NEAR(got[2].first, 240 + 18, 2);
}

}  // namespace
}  // namespace pellimo
