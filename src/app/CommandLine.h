// The pellimo program's flags, parsed into AppOptions. Bad input is one line on standard error
// naming the flag and the value, and exit code 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/StandInAds.h"

namespace pellimo::app {

struct AppOptions {
    bool headless = false;
    bool help = false;
    int frames = 600;              // frames a headless run plays
    uint64_t seed = 1;             // the game's random source
    std::string dataDir;           // empty: the default player data folder
    std::string contentDir;        // empty: the shipped content
    std::optional<std::string> reportPath;  // "-" for standard output
    int windowWidth = 540;         // --window WxH: the window, or the offscreen screen headless
    int windowHeight = 960;
    std::optional<std::string> screenshotPath;  // --screenshot: a PNG of one frame
    std::optional<int> screenshotAt;            // --screenshot-at: that frame (1..frames); default the last
    std::optional<int32_t> level;           // --level N: start at level N (1..2147483646), wave 1
    std::optional<std::string> inputScript;  // --input-script FILE: pointer events to replay
    bool autoplay = false;                   // --autoplay: the bot finger plays (no input script)
    std::optional<std::string> checkContent;  // --check-content [DIR]: empty = the shipped content
    AdsPolicy ads = AdsPolicy::COMPLETE;      // --ads complete|skip|unavailable
    std::optional<int64_t> now;               // --now T: the game's wall clock starts at T (Unix s)
    std::optional<int32_t> levels;            // --levels N: the bot plays N levels (with --autoplay)
    std::vector<int32_t> skipLevels;          // --skip A,B: level numbers the bot skips
    bool framesGiven = false;                 // --frames was given (a cap with --levels)
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty when the arguments were good
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// --now's value: Unix seconds, or a local date and time YYYY-MM-DDTHH:MM:SS; none when bad.
std::optional<int64_t> ParseNow(const std::string& text);
// Frames a bot run plays at most when --frames is not given: one hour of game time.
constexpr int kAutoplayFrameCap = 60 * 60 * 60;
// What is wrong with these flags for a headless run (empty when nothing): checked by the parser
// with --headless, and again when a run without a display falls back to headless.
std::string CheckHeadlessCombination(const AppOptions& options);
std::string UsageText();

}  // namespace pellimo::app
