// The flags of the game flow: --now (Unix seconds or a local date and time), --ads, --levels,
// --skip, and the bot's frame cap; and the stand-in advertisements' answers on later frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/CommandLine.h"
#include "app/StandInAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

using pellimo::app::AdsPolicy;
using pellimo::app::ParseCommandLine;

TEST(FlowCommandLine, NowTakesUnixSecondsOrALocalDateAndTime) {
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    struct Case {
        const char* text;
        std::optional<int64_t> seconds;
    } cases[] = {
        {"0", 0},
        {"1800000000", 1800000000},
        {"2026-12-25T09:00:00", 1798156800},  // 00:00 UTC
        {"2024-02-29T23:59:59", 1709218799},
        {"2026-02-29T00:00:00", std::nullopt},  // no such day
        {"2026-13-01T00:00:00", std::nullopt},
        {"2026-12-25 09:00:00", std::nullopt},
        {"2026-12-25T09:00", std::nullopt},
        {"-5", std::nullopt},
        {"soon", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pellimo::app::ParseNow(c.text), c.seconds);
        const auto parsed = ParseCommandLine({"--headless", "--now", c.text});
        EXPECT_EQ(parsed.ok(), c.seconds.has_value()) << parsed.error;
        if (!parsed.ok()) {
            EXPECT_NE(parsed.error.find("--now"), std::string::npos) << parsed.error;
            EXPECT_NE(parsed.error.find(c.text), std::string::npos) << parsed.error;
        }
    }
    ::unsetenv("TZ");
    ::tzset();
}

TEST(FlowCommandLine, BotFlagsAndTheirCombinations) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // a part of the error line; empty: accepted
    } cases[] = {
        {{"--headless", "--autoplay", "--levels", "3"}, ""},
        {{"--headless", "--autoplay", "--levels", "3", "--skip", "2,3", "--ads", "skip"}, ""},
        {{"--headless", "--levels", "3"}, "--levels 3 is the bot's"},
        {{"--headless", "--autoplay", "--skip", "2"}, "--skip is the bot's"},
        {{"--headless", "--autoplay", "--levels", "0"}, "--levels: bad value '0'"},
        {{"--headless", "--autoplay", "--levels", "2", "--skip", "2,,3"},
         "--skip: bad value '2,,3'"},
        {{"--headless", "--ads", "sometimes"}, "--ads: bad value 'sometimes'"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseCommandLine(c.args);
        if (!*c.error) {
            EXPECT_TRUE(parsed.ok()) << parsed.error;
            continue;
        }
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
    const auto bot = ParseCommandLine(
        {"--headless", "--autoplay", "--levels", "3", "--skip", "2,5", "--ads", "unavailable"});
    ASSERT_TRUE(bot.ok());
    EXPECT_EQ(bot.options.frames, 60 * 60 * 60) << "one hour of game time, a cap";
    EXPECT_EQ(bot.options.skipLevels, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(pellimo::app::StandInAdsPolicy(bot.options.ads), AdsPolicy::UNAVAILABLE);
    const auto capped =
        ParseCommandLine({"--headless", "--autoplay", "--levels", "3", "--frames", "100"});
    EXPECT_EQ(capped.options.frames, 100);
    EXPECT_EQ(pellimo::app::StandInAdsPolicy(ParseCommandLine({"--headless"}).options.ads), AdsPolicy::COMPLETE)
        << "headless default";
    // One policy per kind: the stand-in follows the rewarded kind's.
    const auto perKind = ParseCommandLine({"--headless", "--ads", "interstitial=complete,rewarded=skip"});
    ASSERT_TRUE(perKind.ok()) << perKind.error;
    EXPECT_EQ(pellimo::app::StandInAdsPolicy(perKind.options.ads), AdsPolicy::SKIP);
}

// Each policy's answer comes on a later frame, never inside the show call; an interstitial that
// is not ready completes at once, a rewarded one that is not ready calls nothing.
TEST(StandInAds, AnswersOnALaterFrameByItsPolicy) {
    struct Case {
        AdsPolicy policy;
        int rewardedEnds, rewardedSkips, interstitialEnds;
        bool interstitialAtOnce;
    } cases[] = {{AdsPolicy::COMPLETE, 1, 0, 1, false},
                 {AdsPolicy::SKIP, 0, 1, 1, false},
                 {AdsPolicy::UNAVAILABLE, 0, 0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        engine::Runtime runtime;
        auto& ads =
            runtime.ActiveScene().CreateGameObject("Ads").AddComponent<pellimo::app::StandInAds>(
                c.policy);
        runtime.Frame(1.0 / 60.0);
        int ends = 0, skips = 0, interstitials = 0;
        ads.ShowRewardedAd([&] { ++ends; }, [&] { ++skips; });
        EXPECT_EQ(ends + skips, 0) << "not inside the show call";
        runtime.Frame(1.0 / 60.0);
        runtime.Frame(1.0 / 60.0);
        EXPECT_EQ(ends, c.rewardedEnds);
        EXPECT_EQ(skips, c.rewardedSkips);
        ads.ShowInterstitialAd([&] { ++interstitials; });
        EXPECT_EQ(interstitials, c.interstitialAtOnce ? 1 : 0);
        runtime.Frame(1.0 / 60.0);
        EXPECT_EQ(interstitials, c.interstitialEnds);
        EXPECT_EQ(ads.RewardedCompleted(), c.rewardedEnds);
        EXPECT_EQ(ads.InterstitialsShown(), c.interstitialAtOnce ? 0 : 1);
        EXPECT_EQ(ads.IsRewardedAdsReady(), c.policy != AdsPolicy::UNAVAILABLE);
    }
}

}  // namespace
