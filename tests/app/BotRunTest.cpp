// The bot playing levels through every screen: --levels under each advertisement policy, the
// report's levels and totals, a replay with one seed and one --now, --skip, the frame cap, a
// component that throws, and the quit logged at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessLoop.h"
#include "engine/core/Runtime.h"
#include "game/GameController.h"
#include "ui/UiController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace {

using nlohmann::json;
using testing_support::TempFolder;

// What one run of the program leaves behind. The report stays a null JSON value when no report
// text was read, so tests of successful runs assert the exit code, printing the error output,
// before they look into the report.
struct BotRun {
    int exitCode = -1;
    json report;
    std::string err;
};

// Runs the program as a process of its own in a fresh temporary folder, so no save carries over
// from one call to the next. The report and the error output are copied into the result before the
// folder goes out of scope.
BotRun Bot(const std::string& args) {
    const TempFolder temp;
    const std::string report = (temp / "report.json").string();
    const pellimo::ProgramStreams r =
        pellimo::PellimoStreams("--headless --autoplay --now 1800000000 --data-dir " +
                                (temp / "data").string() + " --report " + report + " " + args);
    BotRun run{r.exitCode, json(), r.err};
    const std::string text = testing_support::ReadFile(report);
    // Parsing empty text would throw and hide the exit code and error output that explain the
    // failure.
    if (!text.empty()) run.report = json::parse(text);
    return run;
}

TEST(BotRun, PlaysThreeLevelsThroughEveryScreenUnderEachPolicy) {
    for (const char* policy : {"complete", "skip", "unavailable"}) {
        SCOPED_TRACE(policy);
        const BotRun run = Bot(std::string("--levels 3 --ads ") + policy);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const json& levels = run.report["levels"];
        ASSERT_EQ(levels.size(), 3u);
        // Summed over the levels here and, with the coins from gifts added, compared with the
        // stored total below.
        int32_t credited = 0;
        for (size_t i = 0; i < levels.size(); ++i) {
            const json& l = levels[i];
            EXPECT_EQ(l["number"], static_cast<int>(i) + 1);
            EXPECT_EQ(l["outcome"], "complete");
            EXPECT_FALSE(l["bonus"].get<bool>());
            ASSERT_FALSE(l["attempts"].empty());
            EXPECT_LE(l["attempts"].size(), 4u) << "two waves at most twice";
            EXPECT_EQ(l["attempts"].back()["result"], "next_wave");
            EXPECT_GE(l["caught"].get<int>(), 1);
            EXPECT_GT(l["coinsCredited"].get<int>(), 0);
            // The claim depends on an advertisement watched to its end, so neither the skip nor
            // the unavailable policy may show one.
            EXPECT_EQ(l["claimed"].get<bool>(), std::string(policy) == "complete");
            ASSERT_TRUE(l.contains("hourlyButton"));
            // A missing key reads as 0.0 and fails just as a zero does; the keys in the next loop
            // may hold zero and need only be there.
            for (const char* live : {"rssMb", "objects", "callbacks"}) EXPECT_GT(l.value(live, 0.0), 0.0) << live;
            for (const char* live : {"bodies", "agents", "routines", "heapMb", "heapHeldMb"}) EXPECT_TRUE(l.contains(live)) << live;
            credited += l["coinsCredited"].get<int>();
        }
        const json& totals = run.report["totals"];
        // Coins from gifts are not part of a level's coinsCredited, so they are added separately;
        // gifts of another kind do not touch the balance.
        int32_t giftCoins = 0;
        for (const json& l : levels)
            for (const json& g : l["gifts"])
                if (g["kind"] == "Coins") giftCoins += g["value"].get<int>();
        EXPECT_EQ(totals["storedCoins"], credited + giftCoins) << "every coin accounted for";
        // Levels 1 to 3 are complete, so the save stands at the next one.
        EXPECT_EQ(totals["level"], 4);
        if (std::string(policy) == "complete") {
            // The hourly bonus at the first start screen, then its cooldown; a gift at the bar's
            // third level; an interstitial from the second switch on.
            EXPECT_EQ(levels[0]["hourlyButton"]["active"], true);
            EXPECT_EQ(levels[1]["hourlyButton"]["active"], false);
            // Only the part up to the colon is compared, so the rest may vary with how long the
            // first level took.
            EXPECT_EQ(levels[1]["hourlyButton"]["label"].get<std::string>().substr(0, 3), "59:");
            EXPECT_EQ(levels[0]["gifts"][0]["source"], "hourly");
            EXPECT_EQ(levels[2]["gifts"][0]["source"], "giftBar");
            EXPECT_EQ(totals["giftsOpened"], 2);
            // The integer division drops the last two digits: with --now at 1800000000, values up
            // to 1800000099 pass, which leaves room for the time played before the gift was taken.
            EXPECT_EQ(totals["hourlyTime"].get<int64_t>() / 100, 18000000) << "--now's clock";
            EXPECT_EQ(totals["interstitialsShown"], 2);
            // Three claimed levels and two opened gifts make five; more than that is allowed.
            EXPECT_GE(totals["rewardedCompleted"].get<int>(), 5);
        } else {
            EXPECT_EQ(totals["giftsOpened"], 0) << "no advertisement watched, no gift";
            EXPECT_EQ(totals["rewardedCompleted"], 0);
            // Skipping an advertisement withholds its reward, but the interstitial still counts as
            // shown, hence 2 under skip as under complete.
            EXPECT_EQ(totals["interstitialsShown"], std::string(policy) == "skip" ? 2 : 0);
        }
        EXPECT_TRUE(run.report["errorLines"].empty());
        EXPECT_GT(run.report["timing"]["xRealtime"].get<double>(), 0.0);
    }
}

// Both runs start from their own empty data folder, so the seed and the clock are the same and no
// save of the first can reach the second. Whatever is not erased below must match exactly, gifts
// and coins included.
TEST(BotRun, OneSeedAndOneNowReplayTheSameReportButItsTiming) {
    BotRun first = Bot("--levels 2 --seed 4");
    BotRun second = Bot("--levels 2 --seed 4");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Timing and resident memory are the process's own; the live counts replay too.
    for (BotRun* run : {&first, &second}) {
        run->report.erase("timing");
        for (json& l : run->report["levels"])
            for (const char* memory : {"rssMb", "heapMb", "heapHeldMb"}) l.erase(memory);
    }
    EXPECT_EQ(first.report, second.report);
}

TEST(BotRun, SkipsTheLevelsItIsToldToWhenTheAdvertisementIsWatched) {
    // --skip takes the level's number, so 2 is entry 1 of the report's list.
    const BotRun watched = Bot("--levels 3 --skip 2");
    ASSERT_EQ(watched.exitCode, 0) << watched.err;
    EXPECT_EQ(watched.report["levels"][1]["outcome"], "skipped");
    EXPECT_TRUE(watched.report["levels"][1]["attempts"].empty());
    EXPECT_EQ(watched.report["levels"][2]["outcome"], "complete");
    // Skipped: no interstitial after it, and the one after the first switch never comes.
    EXPECT_EQ(watched.report["totals"]["interstitialsShown"], 1);
    const BotRun refused = Bot("--levels 2 --skip 2 --ads unavailable");
    ASSERT_EQ(refused.exitCode, 0) << refused.err;
    EXPECT_EQ(refused.report["levels"][1]["outcome"], "complete") << "no advertisement: played";
}

TEST(BotRun, TheFrameCapRunningOutIsExitThreeNamingIt) {
    const BotRun run = Bot("--levels 3 --frames 600");
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("frame cap of 600 frames ran out"), std::string::npos) << run.err;
    // The report is written even when the run is cut short, and holds fewer levels than were asked
    // for.
    EXPECT_LT(run.report["levels"].size(), 3u);
}

class ThrowsOnce : public engine::Component {
  public:
    void Update() override {
        // The test for equality makes this throw in a single frame; from the next frame on the
        // component runs quietly.
        if (engine::Time::FrameCount() == 30) throw std::runtime_error("the probe broke once");
    }
};

// Runs the loop inside the test process, because the probe component has to be put into the scene
// through the callback; the summary takes the place of the report file.
TEST(BotRun, AComponentThrowingOnceIsExitOneNamingIt) {
    const TempFolder data;
    pellimo::app::AppOptions options;
    const auto parsed =
        pellimo::app::ParseCommandLine({"--headless", "--no-loading-screen", "--autoplay", "--levels", "1", "--now",
                                        "1800000000", "--data-dir", data.Path().string()});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    options = parsed.options;
    pellimo::app::RunSummary summary;
    const int code = pellimo::app::RunHeadless(options, &summary, [](engine::Scene& scene) {
        scene.CreateGameObject("Probe").AddComponent<ThrowsOnce>();
    });
    // The logged error alone decides the exit code: the level is still played to its end.
    EXPECT_EQ(code, 1);
    ASSERT_EQ(summary.errorLines.size(), 1u);
    EXPECT_NE(summary.errorLines[0].find("the probe broke once"), std::string::npos)
        << summary.errorLines[0];
    EXPECT_NE(summary.errorLines[0].find("ThrowsOnce"), std::string::npos) << summary.errorLines[0];
    ASSERT_TRUE(summary.levels.has_value());
    EXPECT_EQ(summary.levels->size(), 1u) << "play went on";
    // The run's end is the application's quit: its analytics record has the level reached.
    const std::string analytics = testing_support::ReadFile(data / "analytics" / "editor.jsonl");
    // Takes the last exit event and searches for the level only from there on, so an earlier
    // event's level cannot satisfy the check. The doubled backslash matches the escaped line break
    // as it stands in the file. Level 2 follows from clearing level 1.
    const size_t quit = analytics.rfind("event: game_exit\\n");
    ASSERT_NE(quit, std::string::npos) << analytics;
    EXPECT_NE(analytics.find("player_level: 2\\n", quit), std::string::npos) << analytics.substr(quit);
}

// A screen with nothing to press that stays up: after a minute of real time the run stops,
// exit 3, naming the screen.
class FreezesTheScreens : public engine::Component {
  public:
    void Update() override {
        // Acts in one frame only; nothing sets the screen again afterwards, so the wait runs from
        // frame 5.
        if (engine::Time::FrameCount() != 5) return;
        auto* game = engine::Runtime::Current().FindObjectOfType<pellimo::GameController>();
        auto* screens = engine::Runtime::Current().FindObjectOfType<pellimo::UiController>();
        // Without either controller nothing is frozen, and the test then fails on its exit code
        // instead of crashing here.
        if (!game || !screens) return;
        game->SetState(pellimo::GameState::PAUSE);
        screens->SetState(pellimo::UiState{pellimo::UiState::HideGameUI{}});
    }
};

TEST(BotRun, AScreenOfferingNothingForAMinuteIsExitThreeNamingIt) {
    const TempFolder data;
    const auto parsed = pellimo::app::ParseCommandLine({"--headless", "--no-loading-screen", "--autoplay", "--levels", "1",
                                                        "--data-dir", data.Path().string()});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    pellimo::app::RunSummary summary;
    const int code = pellimo::app::RunHeadless(parsed.options, &summary, [](engine::Scene& scene) {
        scene.CreateGameObject("Freeze").AddComponent<FreezesTheScreens>();
    });
    EXPECT_EQ(code, 3);
    EXPECT_NE(summary.stopped.find("HideGameUI offered nothing for 60 s"), std::string::npos)
        << summary.stopped;
    // Five frames before the freeze plus 60 seconds of 60 frames make 3605; two frames either way
    // are accepted.
    EXPECT_NEAR(summary.framesRun, 5 + 60 * 60, 2) << "a minute of the fixed frame time";
}

}  // namespace
