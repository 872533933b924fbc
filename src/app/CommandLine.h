// The pellimo program's flags, parsed into AppOptions. Bad input is one line on standard error
// naming the flag and the value, and exit code 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>


namespace pellimo::app {

struct AppOptions {
    bool headless = false;
    bool help = false;
    int frames = 600;              // frames a headless run plays
    uint64_t seed = 1;             // the game's random source
    std::string dataDir;           // empty: the default player data folder
    std::string contentDir;        // empty: the shipped content
    std::string assetsDir;         // --assets-dir: the read-only data folder (empty: data/ beside the program)
    std::optional<std::string> reportPath;  // "-" for standard output
    int windowWidth = 540;         // --window WxH: the window, or the offscreen screen headless
    int windowHeight = 960;
    std::optional<std::string> screenshotPath;  // --screenshot: a PNG of one frame
    // --screenshot-at N[,N...]: those frames (1..frames, ascending, no repeats); empty: the last.
    // With more than one, each frame's file is ScreenshotPathFor(frame).
    std::vector<int> screenshotAt;
    std::optional<int32_t> level;           // --level N: start at level N (1..2147483646), wave 1
    std::optional<std::string> inputScript;  // --input-script FILE: pointer events to replay
    bool autoplay = false;                   // --autoplay: the bot finger plays (no input script)
    std::optional<std::string> checkContent;  // --check-content [DIR]: empty = the shipped content
    std::optional<std::string> audioOut;      // --audio-out FILE.wav: what the mixer played
    std::optional<std::string> listArchive;   // --list-archive FILE: print an asset archive's objects
    std::optional<std::string> saveJournal;   // --save-journal FILE: a line before and after each save
    bool printSaves = false;                  // --print-saves: print the data folder's progress as JSON
    std::optional<std::string> uiScript;      // --ui-script FILE: interface operations to replay
    std::optional<std::string> ads;  // --ads POLICY: the ads network's policies (checked when parsed)
    bool verbose = false;            // --verbose: the log shows debug lines
    bool notifications = false;      // --notifications: print the pending notifications and exit
    std::optional<int64_t> now;               // --now T: the game's wall clock starts at T (Unix s)
    std::optional<int32_t> levels;            // --levels N: the bot plays N levels (with --autoplay)
    std::vector<int32_t> skipLevels;          // --skip A,B: level numbers the bot skips
    bool framesGiven = false;                 // --frames was given (a cap with --levels)
    bool loadingScreen = true;                // false with --no-loading-screen: the game scene at once
    bool dev = false;                         // --dev: the developer shortcuts on letter keys
    bool drawEveryFrame = false;     // --draw-every-frame: headless runs draw each frame offscreen
    std::optional<std::string> reportFirstFrame;  // --report-first-frame FILE: FirstFrameReport.h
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
// The file of the screenshot of `frame`: --screenshot's path, or with several --screenshot-at
// frames "<path without .png>-<frame>.png".
std::string ScreenshotPathFor(const AppOptions& options, int frame);
// "4" or "4, 9, 30": the frames for a message.
std::string FrameList(const std::vector<int>& frames);

}  // namespace pellimo::app
