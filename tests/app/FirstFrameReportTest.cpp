// Drawing every frame headless and the first-frame report: drawing changes nothing of the play,
// the report's two moments come after the program was started and in order, and a run that would
// draw nothing (or plays nothing) refuses the report.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/FirstFrameReport.h"
#include "support/ProgramRun.h"

namespace pellimo {
namespace {

using testing_support::TempFolder;

// Runs the program as a separate process and judges it by exit code, output and the first-frame
// file. One test plays the same seed with and without drawing and compares the state hashes; the
// other checks that refused runs exit with 2 and write no file. Report cuts the JSON from the
// first opening brace to the last closing one, so log lines around it do no harm; with no opening
// brace, substr throws.
nlohmann::json Report(const std::string& output) {
    return nlohmann::json::parse(output.substr(output.find('{'), output.rfind('}') - output.find('{') + 1));
}

TEST(FirstFrameReportTest, DrawingEveryFrameChangesNothingAndTheMomentsComeInOrder) {
    // A folder for each run, so neither starts from the other's saves.
    TempFolder drawnData, plainData;
    const std::string file = (drawnData / "first-frame.txt").string();
    const std::string play = "--headless --frames 90 --seed 4 --autoplay --report - ";
    // Taken before the launch, as a lower bound on the same monotonic clock the program's moments
    // are compared with.
    const uint64_t started = app::MonotonicNanoseconds();
    const ProgramRun drawn = PellimoOut(play + "--data-dir " + drawnData.Path().string() +
                                        " --draw-every-frame --report-first-frame " + file);
    const ProgramRun plain = PellimoOut(play + "--data-dir " + plainData.Path().string());
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(Report(drawn.output)["stateHash"], Report(plain.output)["stateHash"]);

    std::ifstream in(file);
    // The file holds key and value pairs split by whitespace, with the ready moment first although
    // it happens later.
    std::string readyKey, firstKey;
    uint64_t ready = 0, first = 0;
    in >> readyKey >> ready >> firstKey >> first;
    EXPECT_EQ(readyKey, "game_ready_ns");
    EXPECT_EQ(firstKey, "first_frame_ns");
    EXPECT_GT(ready, started);
    EXPECT_LT(first, ready) << "the loading screen's first frame is drawn before the game scene is ready";
    EXPECT_LT(first, app::MonotonicNanoseconds());
}

TEST(FirstFrameReportTest, ARunThatDrawsOrPlaysNothingRefusesIt) {
    TempFolder data;
    const std::string file = " --report-first-frame " + (data / "f.txt").string() + " --data-dir " + data.Path().string();
    const ProgramRun headless = Pellimo("--headless --frames 5" + file);
    EXPECT_EQ(headless.exitCode, 2);
    EXPECT_NE(headless.output.find("--draw-every-frame"), std::string::npos) << headless.output;
    const ProgramRun check = Pellimo("--check-content" + file);
    EXPECT_EQ(check.exitCode, 2);
    EXPECT_NE(check.output.find("--report-first-frame"), std::string::npos) << check.output;
    EXPECT_FALSE(std::filesystem::exists(data / "f.txt"));
}

}  // namespace
}  // namespace pellimo
