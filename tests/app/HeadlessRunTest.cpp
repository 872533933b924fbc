// The pellimo program headless: exit codes, flag errors, the report, replaying a seed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <cstdio>
#include <string>
#include <stdlib.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessLoop.h"
#include "support/ProgramRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

using ProcessResult = pellimo::ProgramRun;

// Standard output and error together, with a fresh data folder per call, so runs never share or
// keep saves.
ProcessResult RunPellimo(const std::string& args) {
    const testing_support::TempFolder data;
    return pellimo::Pellimo("--data-dir " + data.Path().string() + " " + args);
}

std::string CountLines(const std::string& text) { return std::to_string(std::count(text.begin(), text.end(), '\n')); }

TEST(HeadlessRunTest, BadFlagsExitTwoWithOneLineNamingFlagAndValue) {
    struct Case {
        const char* args;
        const char* mentions;
    };
    const Case cases[] = {
        {"--frames abc", "'abc'"}, {"--frames 0", "--frames"}, {"--frames 1.5", "'1.5'"},
        {"--seed -1", "'-1'"},     {"--bogus", "'--bogus'"},   {"--frames", "--frames"},
        {"--headless=yes", "--headless"},
    };
    for (const Case& c : cases) {
        ProcessResult r = RunPellimo(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << ": " << r.output;
        EXPECT_EQ(CountLines(r.output), "1") << c.args << ": " << r.output;
    }
}

// A flag that takes a value never takes the next flag as it ('--data-dir --autoplay' made a folder
// named --autoplay and played without the bot), and a flag given twice is refused, not half used.
TEST(HeadlessRunTest, AFlagAsAValueOrAFlagGivenTwiceExitsTwoNamingTheFlag) {
    struct Case {
        const char* args;
        const char* mentions;
    };
    const Case cases[] = {
        {"--headless --frames 2 --report --seed 3", "--report"},
        {"--headless --frames 2 --input-script --autoplay", "--input-script"},
        {"--headless --frames 2 --frames 3", "--frames"},
        {"--headless --headless --frames 2", "--headless"},
        {"--headless --frames 2 --seed 1 --seed=2", "--seed"},
    };
    for (const Case& c : cases) {
        ProcessResult r = RunPellimo(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << ": " << r.output;
        EXPECT_EQ(CountLines(r.output), "1") << c.args << ": " << r.output;
    }
    const auto asValue = pellimo::app::ParseCommandLine({"--headless", "--data-dir", "--autoplay"});
    EXPECT_NE(asValue.error.find("--data-dir needs a value"), std::string::npos) << asValue.error;
    EXPECT_NE(asValue.error.find("'--autoplay'"), std::string::npos) << asValue.error;
    // The whole program, run in an empty folder, makes no folder named after the flag there.
    const testing_support::TempFolder cwd;
    const ProcessResult run = pellimo::RunCommand("cd " + cwd.Path().string() + " && " +
                                                  PELLIMO_BINARY +
                                                  " --headless --frames 2 --data-dir --autoplay 2>&1");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(cwd.Path())) << "a folder named after a flag";
    // A value that does begin with two dashes still goes after '='.
    const auto parsed = pellimo::app::ParseCommandLine({"--headless", "--report=--odd-name.json"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.reportPath, "--odd-name.json");
}

// A scripted run (the ladle scoops, humans run, ride and are pulled in) replays the same in two
// processes from the same seed, and another seed plays differently: the hash follows the play.
TEST(HeadlessRunTest, SameSeedReplaysToTheSameStateInTwoProcesses) {
    const std::string script =
        " --input-script " + std::string(PELLIMO_SOURCE_DIR) + "/tests/scripts/ClearLevel1Wave1.txt";
    ProcessResult a = RunPellimo("--headless --no-loading-screen --frames 120 --seed 9 --report -" + script);
    ProcessResult b = RunPellimo("--headless --no-loading-screen --frames 120 --seed 9 --report -" + script);
    ProcessResult other = RunPellimo("--headless --no-loading-screen --frames 120 --seed 10 --report -" + script);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    ASSERT_EQ(other.exitCode, 0) << other.output;
    auto jsonOf = [](const std::string& out) { return nlohmann::json::parse(out.substr(out.find('{'), out.rfind('}') - out.find('{') + 1)); };
    nlohmann::json ra = jsonOf(a.output), rb = jsonOf(b.output), ro = jsonOf(other.output);
    EXPECT_EQ(ra["frames"], 120);
    EXPECT_GT(ra["objectsAlive"].get<int>(), 0);
    EXPECT_EQ(ra["stateHash"], rb["stateHash"]);
    EXPECT_EQ(ra["humans"], rb["humans"]);
    EXPECT_NE(ra["stateHash"], ro["stateHash"]) << "the seed changed nothing";
    EXPECT_EQ(ra["humans"]["states"]["IDLE"], 0) << "the script never started the run";
    // Every human of the wave still in play, by id (those caught are gone), with its state and
    // a finite position.
    EXPECT_EQ(pellimo::app::NullsInReport(ra), std::vector<std::string>{});
    const auto& humans = ra["humans"];
    ASSERT_EQ(humans["each"].size(), humans["onField"].get<size_t>());
    ASSERT_GT(humans["each"].size(), 0u);
    int previous = -1;
    for (size_t i = 0; i < humans["each"].size(); ++i) {
        const auto& one = humans["each"][i];
        EXPECT_GT(one["id"].get<int>(), previous) << one.dump();
        EXPECT_LT(one["id"].get<int>(), humans["atStart"].get<int>()) << one.dump();
        previous = one["id"].get<int>();
        EXPECT_GT(humans["states"][one["state"].get<std::string>()].get<int>(), 0) << one.dump();
        EXPECT_EQ(one["position"].size(), 3u) << one.dump();
    }
    EXPECT_EQ(humans["remaining"], humans["onField"]);
}

TEST(HeadlessRunTest, ANumberThatIsNotFiniteIsFoundInTheReport) {
    pellimo::app::RunSummary summary;
    pellimo::HumanCensus census;
    pellimo::HumanSnapshot one;
    one.id = 0;
    one.position[1] = std::nanf("");
    census.each = {one, one};
    census.each[1].id = 1;
    census.each[1].position[1] = 0.5f;
    summary.humans = census;
    pellimo::app::LadleSummary ladle;
    ladle.rotation[2] = std::numeric_limits<float>::infinity();
    summary.ladle = ladle;
    // Parsed from the text (NaN written as null) and as numbers before writing alike.
    const auto report = nlohmann::ordered_json::parse(pellimo::app::ReportJson({}, summary));
    const std::vector<std::string> expected = {"humans.each[0].position[1]", "ladle.rotation[2]"};
    EXPECT_EQ(pellimo::app::NullsInReport(report), expected);
    nlohmann::ordered_json numbers = report;
    numbers["humans"]["each"][0]["position"][1] = std::nan("");
    numbers["ladle"]["rotation"][2] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(pellimo::app::NullsInReport(numbers), expected);
}

// Puts the ladle at a position that is not a number in the given frame, after its tick.
class PoisonLadle : public engine::Component {
public:
    explicit PoisonLadle(int frame) : frame_(frame) {}
    void LateUpdate() override {
        if (engine::Time::FrameCount() != frame_) return;
        if (engine::GameObject* ladle = engine::GameObject::Find("Ladle"))
            ladle->transform.SetPosition({std::nanf(""), 0.0f, 0.0f});
    }

private:
    int frame_;
};

TEST(HeadlessRunTest, ARunWhoseReportWouldHoldANaNFailsNamingTheField) {
    const testing_support::TempFolder data;
    pellimo::app::AppOptions options;
    options.dataDir = data.Path().string();
    options.frames = 5;
    options.loadingScreen = false;
    options.reportPath = options.dataDir + "/report.json";
    pellimo::app::RunSummary summary;
    int code = pellimo::app::RunHeadless(options, &summary, [](engine::Scene& scene) {
        scene.CreateGameObject("Poison").AddComponent<PoisonLadle>(5);
    });
    EXPECT_EQ(code, 1);
    EXPECT_GE(summary.errors, 1);
    std::ifstream in(*options.reportPath);
    const auto report = nlohmann::ordered_json::parse(in);
    // The bowl's centre follows the ladle's pose: all three coordinates are lost.
    EXPECT_EQ(pellimo::app::NullsInReport(report),
              (std::vector<std::string>{"ladle.position[0]", "ladle.position[1]",
                                        "ladle.position[2]"}));
    EXPECT_EQ(report["errors"], summary.errors);
}

TEST(HeadlessRunTest, WithoutHeadlessOrDisplayItRunsHeadlessAndSaysSo) {
    // The display variables are cleared for the run, so it tests the same on a desktop.
    const testing_support::TempFolder data;
    ProcessResult r = pellimo::Pellimo("--frames 2 --data-dir " + data.Path().string(),
                                       "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
}

class Faulty : public engine::Component {
public:
    void Update() override {
        if (engine::Time::FrameCount() == 3) throw std::runtime_error("fault in frame 3");
    }
};

TEST(HeadlessRunTest, AThrowingComponentFailsTheRunButTheLoopGoesOn) {
    const testing_support::TempFolder data;
    pellimo::app::AppOptions options;
    options.dataDir = data.Path().string();
    options.frames = 10;
    options.loadingScreen = false;
    pellimo::app::RunSummary summary;
    int code = pellimo::app::RunHeadless(options, &summary, [](engine::Scene& scene) {
        scene.CreateGameObject("Faulty").AddComponent<Faulty>();
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(summary.framesRun, 10);
    EXPECT_EQ(summary.errors, 1);

    options.frames = 5;
    EXPECT_EQ(pellimo::app::RunHeadless(options, &summary), 0);  // the next run starts clean
}

}  // namespace
