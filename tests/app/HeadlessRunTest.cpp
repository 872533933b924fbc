// The pellimo program headless: exit codes, flag errors, the report, replaying a seed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <stdlib.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "app/HeadlessLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

struct ProcessResult {
    int exitCode;
    std::string out;  // standard output and standard error together
};

// A fresh data folder per call, so runs never share or keep saves.
std::string TempDataDir() {
    char pattern[] = "/tmp/pellimo-app-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

ProcessResult RunPellimo(const std::string& args) {
    std::string command = std::string(PELLIMO_BINARY) + " --data-dir " + TempDataDir() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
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
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << ": " << r.out;
        EXPECT_EQ(CountLines(r.out), "1") << c.args << ": " << r.out;
    }
}

TEST(HeadlessRunTest, SameSeedReplaysToTheSameStateInTwoProcesses) {
    ProcessResult a = RunPellimo("--headless --frames 240 --seed 9 --report -");
    ProcessResult b = RunPellimo("--headless --frames 240 --seed 9 --report -");
    ASSERT_EQ(a.exitCode, 0) << a.out;
    ASSERT_EQ(b.exitCode, 0) << b.out;
    auto jsonOf = [](const std::string& out) { return nlohmann::json::parse(out.substr(out.find('{'), out.rfind('}') - out.find('{') + 1)); };
    nlohmann::json ra = jsonOf(a.out), rb = jsonOf(b.out);
    EXPECT_EQ(ra["frames"], 240);
    EXPECT_GT(ra["objectsAlive"].get<int>(), 0);
    EXPECT_EQ(ra["stateHash"], rb["stateHash"]);
}

TEST(HeadlessRunTest, WithoutHeadlessOrDisplayItRunsHeadlessAndSaysSo) {
    ProcessResult r = RunPellimo("--frames 2");  // CI and tests have no display variables set
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("running headless"), std::string::npos) << r.out;
}

class Faulty : public engine::Component {
public:
    void Update() override {
        if (engine::Time::FrameCount() == 3) throw std::runtime_error("fault in frame 3");
    }
};

TEST(HeadlessRunTest, AThrowingComponentFailsTheRunButTheLoopGoesOn) {
    pellimo::app::AppOptions options;
    options.dataDir = TempDataDir();
    options.frames = 10;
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
