// The pellimo program played by input scripts: a short script that clears level 1's first wave,
// a newcomer's drags that win the teaching levels 2 to 4, and violent input (hard reversals) over
// levels 1 to 5 that must leave every level sound.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessLoop.h"
#include "platform/TempFolder.h"
#include "support/ContentCopy.h"

namespace {

namespace fs = std::filesystem;

using testing_support::TempFolder;

struct Play {
    int level = 1;
    uint64_t seed = 1;
    int frames = 600;
    fs::path script;
    std::string contentDir;  // empty: the shipped content
};

struct Played {
    int exitCode = -1;
    nlohmann::ordered_json report;
};

// Runs each play as its own headless process, all at once, and gathers their reports.
std::vector<Played> PlayAll(const std::vector<Play>& plays, const TempFolder& temp) {
    std::vector<FILE*> pipes;
    std::vector<fs::path> reports;
    for (size_t i = 0; i < plays.size(); ++i) {
        const Play& p = plays[i];
        const std::string tag = std::to_string(i);
        fs::create_directories(temp / ("data" + tag));
        reports.push_back(temp / ("report" + tag + ".json"));
        std::string command = std::string(PELLIMO_BINARY) + " --headless --no-loading-screen --level " +
                              std::to_string(p.level) + " --seed " + std::to_string(p.seed) +
                              " --frames " + std::to_string(p.frames) + " --data-dir " +
                              (temp / ("data" + tag)).string() + " --input-script " +
                              p.script.string() + " --report " + reports.back().string();
        if (!p.contentDir.empty()) command += " --content-dir " + p.contentDir;
        pipes.push_back(popen((command + " >/dev/null 2>&1").c_str(), "r"));
    }
    std::vector<Played> out(plays.size());
    for (size_t i = 0; i < plays.size(); ++i) {
        if (!pipes[i]) continue;
        const int status = pclose(pipes[i]);
        out[i].exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(reports[i]);
        if (in) out[i].report = nlohmann::ordered_json::parse(in, nullptr, false);
    }
    return out;
}

std::string Label(const Play& p) {
    return "level " + std::to_string(p.level) + ", seed " + std::to_string(p.seed) +
           (p.contentDir.empty() ? "" : ", content " + p.contentDir);
}

// What every report must hold: a clean run, every number finite, and each of the wave's humans
// accounted for exactly once (caught, escaped, or still on the field or in the ladle).
void ExpectSoundReport(const Played& r, const std::string& label) {
    EXPECT_EQ(r.exitCode, 0) << label;
    ASSERT_TRUE(r.report.is_object()) << label << ": no report";
    EXPECT_EQ(r.report["errors"], 0) << label;
    EXPECT_EQ(pellimo::app::NullsInReport(r.report), std::vector<std::string>{}) << label;
    const auto& h = r.report["humans"];
    ASSERT_TRUE(h.is_object()) << label;
    EXPECT_EQ(h["caught"].get<int>() + h["escaped"].get<int>() + h["remaining"].get<int>(),
              h["atStart"].get<int>())
        << label << ": " << h.dump();
    EXPECT_EQ(h["remaining"], h["onField"]) << label << ": " << h.dump();
    EXPECT_EQ(h["each"].size(), h["onField"].get<size_t>()) << label;
}

fs::path ShippedScript(const std::string& name) {
    return fs::path(PELLIMO_SOURCE_DIR) / "tests" / "scripts" / name;
}

// The shipped content with the humans' ragdoll drag set to `drag`.
void SetHumanDrag(const testsupport::ContentCopy& content, double drag) {
    for (const char* file : {"humans/CommonHuman.json", "humans/GoldHuman.json"})
        content.Edit(file, [drag](nlohmann::ordered_json& j) { j["drag"] = drag; });
}

// tests/scripts/ClearLevel1Wave1.txt (7 s of play) clears the wave: at least successCount caught,
// and the level controller asks for the level's result, level complete, leading to level 2. The
// same with the humans' drag at 10, the value before it was tuned to 2, so the script does not
// lean on the tuning.
TEST(ScriptedPlayTest, TheClearLevelOneScriptCompletesTheLevel) {
    TempFolder temp;
    testsupport::ContentCopy otherDrag("scripted_play_drag10");
    SetHumanDrag(otherDrag, 10.0);
    nlohmann::json wave;
    std::ifstream(fs::path(PELLIMO_SOURCE_DIR) / "content/waves/Level01_Wave1.json") >> wave;
    const int successCount = wave["successCount"];
    ASSERT_GT(successCount, 0);

    const fs::path script = ShippedScript("ClearLevel1Wave1.txt");
    const std::vector<Play> plays = {{1, 1, 420, script, ""},
                                     {1, 1, 420, script, otherDrag.Dir().string()}};
    const std::vector<Played> played = PlayAll(plays, temp);
    for (size_t i = 0; i < plays.size(); ++i) {
        const std::string label = Label(plays[i]);
        const Played& r = played[i];
        ExpectSoundReport(r, label);
        if (!r.report.is_object()) continue;
        EXPECT_EQ(r.report["level"], 1) << label;
        EXPECT_EQ(r.report["waveIndex"], 0) << label;
        EXPECT_GE(r.report["humans"]["caught"].get<int>(), successCount) << label;
        ASSERT_TRUE(r.report.contains("pendingResult")) << label << ": no result requested";
        EXPECT_EQ(r.report["pendingResult"]["screen"], "LevelComplete") << label;
        EXPECT_EQ(r.report["pendingResult"]["levelIndex"], 1) << label;
    }
}

// The teaching levels fall to a newcomer's drag or two, as a player makes them on seeing the field
// (tests/scripts/Newcomer*.txt: level 1 to one plain drag up through the crowd; the others into a
// crowd, on to the target, one more drag to bring the riders in): each asks for its result, level
// complete, within 10 s of play.
TEST(ScriptedPlayTest, TheTeachingLevelsFallToANewcomersDragOrTwo) {
    TempFolder temp;
    const std::vector<Play> plays = {{1, 1, 600, ShippedScript("NewcomerLevel1.txt"), ""},
                                     {2, 1, 600, ShippedScript("NewcomerLevel2.txt"), ""},
                                     {3, 1, 600, ShippedScript("NewcomerLevel3Left.txt"), ""},
                                     {3, 1, 600, ShippedScript("NewcomerLevel3Right.txt"), ""},
                                     {4, 1, 600, ShippedScript("NewcomerLevel4.txt"), ""}};
    const std::vector<Played> played = PlayAll(plays, temp);
    for (size_t i = 0; i < plays.size(); ++i) {
        const std::string label = Label(plays[i]) + ", " + plays[i].script.filename().string();
        const Played& r = played[i];
        ExpectSoundReport(r, label);
        if (!r.report.is_object()) continue;
        ASSERT_TRUE(r.report.contains("pendingResult")) << label << ": no result requested: " << r.report["humans"].dump();
        EXPECT_EQ(r.report["pendingResult"]["screen"], "LevelComplete") << label;
    }
}

// Violent input: legs of fast drags (the ladle at its top speed), each followed by 0.6 s of hard
// flicks across the leg that reverse every 3 frames (every flick snaps the ladle round), the finger
// lifting between legs; the legs go up, right, down and left round the middle of the field, for
// 50 s. Returns the time of the last event.
double WriteViolentScript(const fs::path& path) {
    const double aspect = 960.0 / 540.0;  // one screen height in screen widths (headless screen)
    std::ofstream out(path);
    char line[96];
    double t = 0.1;
    auto event = [&](const char* kind, double x, double y) {
        x = std::clamp(x, 0.0, 1.0);
        y = std::clamp(y, 0.0, 1.0);
        std::snprintf(line, sizeof line, "%.3f %s %.4f %.4f\n", t, kind, x, y);
        out << line;
    };
    struct Leg {
        double dx, dy;
        int frames;
    };
    const Leg into{-0.35, 1.0, 38};  // from the start pose into the field, a little to the left
    const Leg round[] = {{0, 1, 40}, {1, 0, 30}, {0, -1, 40}, {-1, 0, 30}};
    for (int k = -1; t < 50.0; ++k) {
        const Leg& leg = k < 0 ? into : round[k % 4];
        double x = 0.5 - leg.dx * 0.3, y = 0.5 - leg.dy * 0.3;
        event("down", x, y);
        for (int i = 0; i < leg.frames; ++i) {
            t += 1.0 / 60.0;
            x += leg.dx * 0.02 * aspect;
            y += leg.dy * 0.02;
            event("move", x, y);
        }
        for (int j = 0; j < 12; ++j) {
            t += 0.05;
            const double s = j % 2 ? 0.07 : -0.07;
            event("move", x - leg.dy * s * aspect, y + leg.dx * s);
        }
        t += 1.0 / 60.0;
        std::snprintf(line, sizeof line, "%.3f up\n", t);
        out << line;
        t += 0.1;
    }
    return t;
}

// 50 s of violent input, then 40 s without: three seeds of one level, played at once, with the
// shipped content and with a ladle that holds only 2 humans. The bowl keeps its riders through
// the reversals, so with the shipped ladle hardly anybody falls; the small ladle, full at once,
// knocks off every further human it meets, and those lie, blend and stand up while the input
// goes on. Each run ends clean, finite, with the wave on the field at the end fully accounted for
// (a level may move on to later waves; the report counts the current one), and nobody still
// lying, blending or standing up while play goes on (a bonus level's end screen, up once its 30 s
// are over, pauses the field).
class ViolentInput : public ::testing::TestWithParam<int> {};

TEST_P(ViolentInput, LeavesTheLevelSound) {
    TempFolder temp;
    testsupport::ContentCopy smallLadle("violent_small_ladle");
    for (const char* file : {"ladle/LadleConfig.json", "ladle/BonusLadleConfig.json"})
        smallLadle.Edit(file, [](nlohmann::ordered_json& j) { j["maxHumansInLadle"] = 2; });
    const fs::path script = temp / "violent.txt";
    const double lastInput = WriteViolentScript(script);
    ASSERT_GT(lastInput, 50.0);
    const int frames = static_cast<int>(std::ceil((lastInput + 40.0) * 60.0));
    std::vector<Play> plays;
    for (const std::string& content : {std::string(), smallLadle.Dir().string()}) {
        for (uint64_t seed : {1, 2, 3}) plays.push_back({GetParam(), seed, frames, script, content});
    }
    const std::vector<Played> played = PlayAll(plays, temp);
    for (size_t i = 0; i < plays.size(); ++i) {
        const std::string label = Label(plays[i]);
        ExpectSoundReport(played[i], label);
        if (!played[i].report.is_object()) continue;
        const auto& report = played[i].report;
        EXPECT_EQ(report["frames"], frames) << label;
        const auto& humans = report["humans"];
        // A bonus level's end screen pauses the game when its time is up, and nobody answers it
        // here: the field stands still under it, with the last round's wave.
        if (report["gameState"] == "PAUSE" && !report.contains("pendingResult")) continue;
        EXPECT_TRUE(humans["caught"].get<int>() + humans["escaped"].get<int>() > 0 ||
                    report["waveIndex"].get<int>() > 0 || report.contains("pendingResult") ||
                    report["level"].get<int>() > GetParam())
            << label << ": the input never reached the humans";
        const auto& states = humans["states"];
        for (const char* lying : {"RAGDOLL_OUTSIDE_LADLE", "BLEND_TO_ANIM", "STANDING_UP"})
            EXPECT_EQ(states[lying], 0) << label << ": " << lying << " 40 s after the last input";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ViolentInput, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
