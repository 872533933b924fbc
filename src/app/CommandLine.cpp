// Flag parsing: a table of flags, each with its value parser.
#include "app/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <charconv>
#include <functional>
#include <limits>
#include <set>

#include "engine/sdk/AdsNetwork.h"

namespace pellimo::app {
namespace {

// Whole decimal numbers only: no sign for unsigned, no spaces, no trailing text.
template <class T>
bool ParseWhole(const std::string& text, T minValue, T maxValue, T& out) {
    if (text.empty()) return false;
    // A minus sign is read for signed types only, so "-5" becomes -5 and then falls to the
    // minValue check, while for uint64_t it already fails as no number.
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for T comes back as an error code instead of wrapping round. Text such as
    // "12x" reads 12 without an error but stops at the 'x', so only the comparison with the end of
    // the text refuses it.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (value < minValue || value > maxValue) return false;
    // Written last, so a refused value leaves the caller's variable as it was.
    out = value;
    return true;
}

// Splits at the first 'x' and lets ParseWhole judge both halves: "540x960" gives 540 and 960,
// while "540x960x2" fails because its second half is "960x2". Both sizes are stored together or
// not at all.
bool ParseWindowSize(const std::string& text, AppOptions& o) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseWhole(text.substr(0, x), 64, 16384, w) || !ParseWhole(text.substr(x + 1), 64, 16384, h)) return false;
    o.windowWidth = w;
    o.windowHeight = h;
    return true;
}

// Reads the list piece by piece and stores it only when every piece is good. For "3,5" the pieces
// start at 0 and 2, then start becomes 4, past the size of 3, and the loop ends. Order and repeats
// are not checked here, unlike in --screenshot-at.
bool ParseSkipLevels(const std::string& text, AppOptions& o) {
    std::vector<int32_t> out;
    size_t start = 0;
    // The test is <= so that a trailing comma is noticed: in "3," the second piece starts at 2,
    // equal to the size, and is empty, which ParseWhole refuses. Empty text fails the same way, so
    // an accepted list has at least one number.
    while (start <= text.size()) {
        // The last piece has no comma after it and find gives npos. Without the min, comma + 1
        // would wrap to 0 and the loop would start over without end.
        const size_t comma = std::min(text.find(',', start), text.size());
        int32_t n = 0;
        if (!ParseWhole<int32_t>(text.substr(start, comma - start), 1, 2147483646, n)) return false;
        out.push_back(n);
        start = comma + 1;
    }
    o.skipLevels = std::move(out);
    return true;
}

// Checks between flags, once all are read (their order on the line is free).
std::string CheckCombination(AppOptions& o) {
    // Returns the message of the first conflict found, or an empty string when the flags agree. It
    // also changes the options: it fills in the folder to check here and sets the frame cap for a
    // bot playing levels further down, which is why it takes them by non-const reference.
    if (o.checkContent) {
        // The check reads one folder and plays nothing: a second folder, or a run's output, would
        // be passed over while the check said the content was good.
        if (!o.contentDir.empty()) {
            // --check-content without a value is stored as an empty string, and --content-dir then
            // supplies the folder. With both given, the two paths are compared as typed, so the
            // same folder spelt in two ways counts as two.
            if (o.checkContent->empty()) o.checkContent = o.contentDir;
            else if (*o.checkContent != o.contentDir)
                return "--check-content '" + *o.checkContent + "' and --content-dir '" + o.contentDir +
                       "' name two folders: give one";
        }
        if (o.reportPath) return "--report is written by runs that play: --check-content plays nothing";
        if (o.screenshotPath) return "--screenshot is taken by runs that play: --check-content plays nothing";
        if (o.audioOut) return "--audio-out is written by runs that play: --check-content plays nothing";
    }
    if (o.listArchive && o.checkContent) return "--list-archive and --check-content are two modes: give one";
    if (o.notifications) {
        // A listing plays nothing: a run's outputs would never be written.
        if (o.reportPath) return "--report is written by runs that play: --notifications plays nothing";
        if (o.screenshotPath) return "--screenshot is taken by runs that play: --notifications plays nothing";
        if (o.autoplay) return "--autoplay plays: --notifications plays nothing";
        if (o.checkContent) return "--check-content and --notifications are two modes: give one";
    }
    if (o.autoplay && o.inputScript) return "--autoplay and --input-script both want the finger: give one";
    if (o.levels && !o.autoplay) return "--levels " + std::to_string(*o.levels) + " is the bot's: give --autoplay";
    // Testing levels is enough here: the line above has already returned if levels came without
    // autoplay.
    if (!o.skipLevels.empty() && !o.levels) return "--skip is the bot's: give --autoplay --levels N";
    // A bot playing levels plays until they are done: --frames is then only a cap.
    if (o.levels && !o.framesGiven) o.frames = kAutoplayFrameCap;
    if (o.printSaves && (o.checkContent || o.reportPath || o.screenshotPath || o.saveJournal))
        return "--print-saves prints the saves and plays nothing: give it with --data-dir alone";
    if (o.reportFirstFrame && (o.checkContent || o.printSaves || o.notifications || o.listArchive))
        return "--report-first-frame is written by runs that play: give it without --check-content, --print-saves, "
               "--notifications and --list-archive";
    if (o.autoplay && o.uiScript)
        return "--ui-script drives the interface alone: the bot of --autoplay would play the game under it";
    if (!o.screenshotAt.empty() && !o.screenshotPath) {
        return "--screenshot-at " + FrameList(o.screenshotAt) + " needs --screenshot FILE";
    }
    // A window plays until it is closed; its frames have no end to be beyond.
    if (o.headless) return CheckHeadlessCombination(o);
    return {};
}

}  // namespace

// The checks that matter only without a window. CheckCombination calls it last, after the frame
// cap is set, so a bot run with --levels and no --frames is measured against the cap and not
// against the ordinary default.
std::string CheckHeadlessCombination(const AppOptions& o) {
    // back() is the largest frame because the --screenshot-at parser accepts ascending lists only,
    // so one comparison covers the whole list. Frames count from 1, so with --frames 600 frame 600
    // still passes and 601 is refused.
    if (!o.screenshotAt.empty() && o.screenshotAt.back() > o.frames) {
        return "--screenshot-at " + std::to_string(o.screenshotAt.back()) + " is beyond --frames " + std::to_string(o.frames);
    }
    // Headless frames are drawn only for screenshots or on request: else none ever would be.
    if (o.reportFirstFrame && !o.drawEveryFrame && !o.screenshotPath)
        return "--report-first-frame needs a drawn frame: headless runs draw with --draw-every-frame or --screenshot";
    return {};
}

namespace {

// One row of the flag table. ParseCommandLine finds the row by name, decides from the two bools
// where the value comes from, and hands it to `apply`; a false result becomes an error line built
// from `name` and `expected`.
struct Flag {
    const char* name;
    bool takesValue;  // a value must follow (or come after '=')
    const char* expected;  // what a good value looks like, for the error line
    // Stores the value in the options and returns true, or returns false to refuse it. A flag that
    // got no value is given an empty string.
    std::function<bool(const std::string&, AppOptions&)> apply;
    // Looked at before takesValue, which therefore has no effect on a row that sets this.
    bool optionalValue = false;  // a value may follow: the next argument unless it is a flag
};

// The table is built on the first call and not changed afterwards, so ParseCommandLine can hold a
// pointer to a row while it works. The rows of plain switches return the assignment itself, which
// both sets the option and yields true.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--help", false, "", [](const std::string&, AppOptions& o) { return o.help = true; }},
        {"--headless", false, "", [](const std::string&, AppOptions& o) { return o.headless = true; }},
        {"--frames", true, "a whole number from 1 to 100000000",
         [](const std::string& v, AppOptions& o) {
             // framesGiven is set only after the number is accepted. It lets CheckCombination tell
             // a --frames typed by the user from the default, even when the two numbers are equal,
             // and so leave a typed one alone.
             return ParseWhole(v, 1, 100'000'000, o.frames) && (o.framesGiven = true);
         }},
        {"--seed", true, "a whole number from 0 to 18446744073709551615",
         [](const std::string& v, AppOptions& o) {
             // The type is spelt out because the literal 0 is an int and would clash with the
             // uint64_t limits when T is deduced.
             return ParseWhole<uint64_t>(v, 0, std::numeric_limits<uint64_t>::max(), o.seed);
         }},
        {"--data-dir", true, "a folder path",
         [](const std::string& v, AppOptions& o) { return !v.empty() && (o.dataDir = v, true); }},
        {"--content-dir", true, "a folder path",
         [](const std::string& v, AppOptions& o) { return !v.empty() && (o.contentDir = v, true); }},
        {"--report", true, "a file path or '-'",
         [](const std::string& v, AppOptions& o) { return !v.empty() && (o.reportPath = v, true); }},
        {"--window", true, "WIDTHxHEIGHT in pixels, each from 64 to 16384", ParseWindowSize},
        {"--screenshot", true, "a .png file path",
         [](const std::string& v, AppOptions& o) { return v.size() > 4 && v.ends_with(".png") && (o.screenshotPath = v, true); }},
        {"--screenshot-at", true, "frame numbers from 1 to 100000000, ascending, separated by commas",
         [](const std::string& v, AppOptions& o) {
             std::vector<int> frames;
             size_t start = 0;
             while (start <= v.size()) {
                 const size_t comma = std::min(v.find(',', start), v.size());
                 int frame = 0;
                 if (!ParseWhole(v.substr(start, comma - start), 1, 100'000'000, frame)) return false;
                 // Strictly ascending: "10,10" and "20,10" are both refused.
                 // CheckHeadlessCombination relies on this when it takes the last frame as the
                 // largest.
                 if (!frames.empty() && frame <= frames.back()) return false;
                 frames.push_back(frame);
                 start = comma + 1;
             }
             // Reached only when the whole list was good, so a bad piece stores no partial list.
             o.screenshotAt = std::move(frames);
             return true;
         }},
        {"--level", true, "a whole number from 1 to 2147483646",
         [](const std::string& v, AppOptions& o) {
             int32_t level = 0;
             return ParseWhole<int32_t>(v, 1, 2147483646, level) && (o.level = level, true);
         }},
        {"--input-script", true, "a file path",
         [](const std::string& v, AppOptions& o) { return !v.empty() && (o.inputScript = v, true); }},
        {"--autoplay", false, "", [](const std::string&, AppOptions& o) { return o.autoplay = true; }},
        {"--now", true, "Unix seconds, or a local date and time YYYY-MM-DDTHH:MM:SS",
         [](const std::string& v, AppOptions& o) {
             const auto now = ParseNow(v);
             return now && (o.now = *now, true);
         }},
        {"--levels", true, "a whole number from 1 to 100000",
         [](const std::string& v, AppOptions& o) {
             // Read into a plain integer first because o.levels is an optional: it must stay unset
             // unless a good number was given, since CheckCombination takes its presence to mean
             // that the flag was used.
             int32_t n = 0;
             return ParseWhole<int32_t>(v, 1, 100'000, n) && (o.levels = n, true);
         }},
        {"--skip", true, "level numbers from 1, separated by commas (3,5)", ParseSkipLevels},
        {"--check-content", false, "a folder path",
         [](const std::string& v, AppOptions& o) { return (o.checkContent = v, true); }, true},
        {"--audio-out", true, "a .wav file path",
         [](const std::string& v, AppOptions& o) { return v.size() > 4 && v.ends_with(".wav") && (o.audioOut = v, true); }},
        {"--assets-dir", true, "a folder path",
         [](const std::string& v, AppOptions& o) { return !v.empty() && (o.assetsDir = v, true); }},
        {"--list-archive", true, "an asset archive's path",
         [](const std::string& v, AppOptions& o) { return !v.empty() && (o.listArchive = v, true); }},
        {"--save-journal", true, "a file path",
         [](const std::string& v, AppOptions& o) { return !v.empty() && (o.saveJournal = v, true); }},
        {"--print-saves", false, "", [](const std::string&, AppOptions& o) { return o.printSaves = true; }},
        {"--ui-script", true, "a file path",
         [](const std::string& v, AppOptions& o) { return !v.empty() && (o.uiScript = v, true); }},
        {"--ads", true, "complete, skip, unavailable, interactive or interstitial=POLICY,rewarded=POLICY",
         [](const std::string& v, AppOptions& o) {
             // The policies are parsed here only to refuse a bad value early. The result is
             // dropped and the text itself is kept in the options.
             return engine::sdk::ParseAdPolicies(v, {}, nullptr).has_value() && (o.ads = v, true);
         }},
        {"--verbose", false, "", [](const std::string&, AppOptions& o) { return o.verbose = true; }},
        {"--notifications", false, "", [](const std::string&, AppOptions& o) { return o.notifications = true; }},
        {"--no-loading-screen", false, "", [](const std::string&, AppOptions& o) {
             // Two statements, unlike the other switches: returning the assignment would return
             // false, and ParseCommandLine would report a bad value.
             o.loadingScreen = false;
             return true;
         }},
        {"--dev", false, "", [](const std::string&, AppOptions& o) { return o.dev = true; }},
        {"--draw-every-frame", false, "", [](const std::string&, AppOptions& o) { return o.drawEveryFrame = true; }},
        {"--report-first-frame", true, "a file path",
         [](const std::string& v, AppOptions& o) { return !v.empty() && (o.reportFirstFrame = v, true); }},
    };
    return flags;
}

}  // namespace

// Turns either form of --now into Unix seconds. The plain number is tried first, so "2024" means
// 2024 seconds after the epoch and not a year; a date fails that try at its first '-' and goes on
// to the second form.
std::optional<int64_t> ParseNow(const std::string& text) {
    int64_t seconds = 0;
    if (ParseWhole<int64_t>(text, 0, 253402300799, seconds)) return seconds;  // to year 9999
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // The length and the field count each catch what the other misses. "2024-1-02T03:04:05" fills
    // six fields but has 18 characters. "2024-1-02T03:04:05x" has 19, but the 'x' lands in `tail`
    // and makes the count 7.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                    &second, &tail) != 6)
        return std::nullopt;
    // mktime would carry values that are too large into the next unit instead of failing. The
    // check after it compares only day and month, so a minute of 75 would slip into the next hour
    // unnoticed if it were not refused here.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Minus one asks mktime to work out whether daylight saving time applies on that date. Zero
    // would claim standard time and put summer times off where the clocks change.
    local.tm_isdst = -1;
    // The text is read in the machine's time zone, so the same date gives different seconds in
    // different zones. mktime also writes the corrected date back into `local`, and the next check
    // depends on that: 2023-02-30 comes back as March 2, and the day no longer matches.
    const std::time_t t = std::mktime(&local);
    // A day the month does not have (02-30) is moved on by mktime: refused.
    if (t == static_cast<std::time_t>(-1) || local.tm_mday != day || local.tm_mon != month - 1)
        return std::nullopt;
    return static_cast<int64_t>(t);
}

// Goes through the arguments from left to right and stops at the first error, leaving in the
// options whatever was read before it, so the caller must look at `error` first. Every argument
// must be a flag or the value of one; the program's own name must not be in `args`, as it would be
// taken for an unknown flag.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so '--ads=interstitial=skip,rewarded=complete' gives the flag
        // --ads and the value 'interstitial=skip,rewarded=complete'. The value is copied out
        // before `arg` is cut down to the name.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const Flag* flag = nullptr;
        for (const Flag& f : Flags()) {
            // The whole name must match: shortened flags are not recognised.
            if (arg == f.name) flag = &f;
        }
        if (!flag) {
            // Quotes the argument as typed, including anything after '=', since `arg` may have
            // been cut by now.
            result.error = "unknown flag '" + args[i] + "' (see --help)";
            return result;
        }
        // A flag given twice would leave one of its values unused without a word.
        if (!given.insert(flag->name).second) {
            result.error = std::string(flag->name) + " is given twice: give it once";
            return result;
        }
        std::string value;
        // This case comes first because such a row has takesValue false and would otherwise be
        // refused for having a value. When the next argument is a flag, or there is none, `value`
        // stays empty, which CheckCombination reads as no folder named.
        if (flag->optionalValue) {
            if (inlineValue) {
                if (inlineValue->empty()) {
                    result.error = std::string(flag->name) + ": bad value '', expected " + flag->expected;
                    return result;
                }
                value = *inlineValue;
            } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                // Moving `i` on here consumes the value, so the loop does not read it again as a
                // flag.
                value = args[++i];
            }
        } else if (flag->takesValue) {
            if (inlineValue) {
                // Taken as it stands, even when it is empty or starts with "--"; the flag's own
                // parser decides whether it will do.
                value = *inlineValue;
            } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) == 0) {
                // The next flag is not this one's value ('--data-dir --autoplay' would make a
                // folder named --autoplay and drop the bot); a value like that goes after '='.
                result.error = std::string(flag->name) + " needs a value: " + flag->expected +
                               ", got the flag '" + args[i + 1] + "'";
                return result;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                result.error = std::string(flag->name) + " needs a value: " + flag->expected;
                return result;
            }
        } else if (inlineValue) {
            result.error = std::string(flag->name) + " takes no value, got '" + *inlineValue + "'";
            return result;
        }
        if (!flag->apply(value, result.options)) {
            result.error = std::string(flag->name) + ": bad value '" + value + "', expected " + flag->expected;
            return result;
        }
    }
    // Run only when each flag was good by itself. The empty string it returns for a sound
    // combination is also what marks the whole parse as successful.
    result.error = CheckCombination(result.options);
    return result;
}

std::string UsageText() {
    // This text is written by hand and not built from Flags(): a new flag, or a changed range or
    // default, has to be entered here as well.
    return "usage: pellimo [flags]\n"
           "  --headless           run without a window (also when there is no display)\n"
           "  --frames N           frames a headless run plays, at 1/60 s each (default 600)\n"
           "  --seed S             seed of the game's random source (default 1)\n"
           "  --data-dir DIR       the player's data folder (saves)\n"
           "  --content-dir DIR    the content folder (configuration, levels)\n"
           "  --report FILE|-      write a JSON summary at exit ('-': standard output)\n"
           "  --window WxH         window size in pixels (default 540x960, portrait)\n"
           "  --screenshot FILE    write a PNG of one frame (headless: drawn offscreen)\n"
           "  --screenshot-at N[,N...]  the frames to capture, 1..--frames (default the last);\n"
           "                       several go to FILE-N.png each\n"
           "  --level N            start at level N (1 to 2147483646), its first wave\n"
           "  --input-script FILE  replay pointer events: '<seconds> down|move <x> <y>' or\n"
           "                       '<seconds> up' or '<seconds> tap NAME' (a UI object) per line, x\n"
           "                       and y screen fractions 0..1 from the bottom-left, seconds of\n"
           "                       unscaled frame time since start\n"
           "  --autoplay           a bot plays: it steers the ladle to the humans and the targets\n"
           "  --levels N           with --autoplay: the bot plays N levels through every screen\n"
           "                       (--frames is then a cap, default one hour of game time)\n"
           "  --skip A,B           with --levels: level numbers the bot skips\n"
           "  --now T              the game's clock starts at T: Unix seconds or local\n"
           "                       YYYY-MM-DDTHH:MM:SS\n"
           "  --check-content [DIR]  check the content (default: the shipped content) and exit\n"
           "  --audio-out FILE.wav write what the mixer plays (16-bit stereo, 48 kHz; headless: exactly\n"
           "                       the frames played)\n"
           "  --assets-dir DIR     the read-only data folder with AssetBundles/Android (default: data/\n"
           "                       beside the program)\n"
           "  --list-archive FILE  print an asset archive's objects, '<index> <kind> <name>' a line\n"
           "  --save-journal FILE  append 'begin <seq> <key or file> <value>' before each save and\n"
           "                       'done <seq>' after it\n"
           "  --print-saves        print the data folder's saved progress as JSON and exit (1: it\n"
           "                       needed recovery)\n"
           "  --ui-script FILE     replay interface operations ('<seconds> <operation> <JSON args>')\n"
           "                       over the level's scene, the game not driving the interface\n"
           "  --ads POLICY         the ads network: complete, skip, unavailable or interactive\n"
           "                       (default: complete headless, interactive in a window), or per\n"
           "                       kind: interstitial=POLICY,rewarded=POLICY\n"
           "  --verbose            debug lines in the log\n"
           "  --notifications      print the pending notifications by due time and exit\n"
           "  --no-loading-screen  start straight on the game scene (frames count from the game's start)\n"
           "  --dev                developer shortcuts (letter keys; D wipes all progress)\n"
           "  --draw-every-frame   headless: draw every frame offscreen, as a window would\n"
           "  --report-first-frame FILE  write when the game was ready and its first frame drawn\n"
           "                       (CLOCK_MONOTONIC nanoseconds: 'game_ready_ns N', 'first_frame_ns N')\n"
           "  --help               this text\n";
}

// With no frame list or a single frame the path is used as given. With several, the number goes
// before the ending: "shot.png" and frame 120 give "shot-120.png".
std::string ScreenshotPathFor(const AppOptions& options, int frame) {
    const std::string path = options.screenshotPath.value_or("");
    if (options.screenshotAt.size() <= 1) return path;
    // Cutting four characters relies on --screenshot accepting only names that are longer than
    // that and end in ".png", and on CheckCombination refusing a frame list without a path.
    return path.substr(0, path.size() - 4) + "-" + std::to_string(frame) + ".png";
}

// Writes the list back in the form --screenshot-at takes, for error messages: 10 and 20 give
// "10,20", and an empty list gives an empty string.
std::string FrameList(const std::vector<int>& frames) {
    std::string out;
    // An empty `out` marks the first number, the only one without a comma before it.
    for (int f : frames) out += (out.empty() ? "" : ",") + std::to_string(f);
    return out;
}

}  // namespace pellimo::app
