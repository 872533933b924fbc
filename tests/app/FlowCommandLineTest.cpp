// The flags of the game flow: --now (Unix seconds or a local date and time), --ads, --levels,
// --skip, and the bot's frame cap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/CommandLine.h"
#include "app/AppServices.h"

namespace {

using engine::sdk::AdPolicy;
using pellimo::app::ParseCommandLine;

// Checks how flags become options, both for single values and for flags that depend on each other.
// Local times need a fixed zone, so TZ is set before any parsing and cleared after the loop, with
// tzset each time to make the C library reread it. In POSIX notation JST-9 lies nine hours ahead
// of UTC, so 09:00 on 25 December is midnight UTC. Tables list accepted and refused input, and a
// refusal has to name the flag at fault.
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
        // Each text goes through the parser alone and through the whole command line, which must
        // agree on whether it is valid.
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
    // The bot's flags are refused without --autoplay, a level count of zero is refused, and an
    // empty item spoils a whole skip list, as in 2,,3.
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
    // 60 frames a second for 3600 seconds is 216000 frames, set here without a --frames flag.
    EXPECT_EQ(bot.options.frames, 60 * 60 * 60) << "one hour of game time, a cap";
    EXPECT_EQ(bot.options.skipLevels, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(pellimo::app::AdPoliciesFor(bot.options, false).rewarded, AdPolicy::UNAVAILABLE);
    const auto capped =
        ParseCommandLine({"--headless", "--autoplay", "--levels", "3", "--frames", "100"});
    // An explicit --frames takes the place of the one-hour cap.
    EXPECT_EQ(capped.options.frames, 100);
    EXPECT_EQ(pellimo::app::AdPoliciesFor(ParseCommandLine({"--headless"}).options, false).rewarded,
              AdPolicy::COMPLETE)
        << "headless default";
    // One policy per kind.
    const auto perKind = ParseCommandLine({"--headless", "--ads", "interstitial=complete,rewarded=skip"});
    ASSERT_TRUE(perKind.ok()) << perKind.error;
    EXPECT_EQ(pellimo::app::AdPoliciesFor(perKind.options, false).rewarded, AdPolicy::SKIP);
    EXPECT_EQ(pellimo::app::AdPoliciesFor(perKind.options, false).interstitial, AdPolicy::COMPLETE);
}

}  // namespace
