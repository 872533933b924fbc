// Saving an edited wave: the content checker first (a refused edit writes nothing), then the
// file in the content folder, which the checker and the bot then take as any shipped wave.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/WaveEditorSave.h"
#include "platform/TempFolder.h"
#include "support/ContentCopy.h"
#include "support/ProgramRun.h"

namespace {

using namespace pellimo::editor;
namespace fs = std::filesystem;

// Runs the editor's save on a temporary copy of the content folder, so the shipped waves are never
// written to. A wave is opened, edited with document commands and given to SaveEditedWave, and the
// file on disk is then compared with what it was. The refused save must leave no trace; the
// accepted one is tried out by starting the program itself, first to check the content and then to
// play the level. The path is relative to the content folder.
constexpr const char* kLevel1Wave = "waves/Level01_Wave1.json";

std::unique_ptr<WaveDocument> OpenIn(const fs::path& dir) {
    std::string error;
    auto doc = pellimo::app::OpenWave(dir, kLevel1Wave, error);
    EXPECT_TRUE(doc) << error;
    return doc;
}

// Counts the entries directly in the folder, so a leftover temporary file beside the wave is
// noticed.
int FilesIn(const fs::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

TEST(WaveEditorSave, SuccessCountAboveTheHumansIsRefusedWithTheCheckersLineAndNothingWritten) {
    const testsupport::ContentCopy content("editor-refused");
    const fs::path file = content.Dir() / kLevel1Wave;
    // Set a day back, so that even a rewrite with the same bytes would show as a newer time,
    // however coarse the file system's clock is.
    const auto mtime = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(file, mtime);
    const std::string before = testing_support::ReadFile(file);
    const int files = FilesIn(file.parent_path());

    auto doc = OpenIn(content.Dir());
    // The document accepts 7, as it is a whole number; that it exceeds the 6 humans is only found
    // by the check on saving.
    ASSERT_TRUE(doc->Do(SetCommand("/successCount", int32_t{7})));
    const pellimo::app::WaveSaveResult result = pellimo::app::SaveEditedWave(content.Dir(), *doc);

    EXPECT_FALSE(result.written);
    // The checker writes paths with forward slashes, which generic_string gives on every platform.
    const std::string line = file.generic_string() +
                             ": successCount = 7: is more than the wave's 6 humans: the wave could never be won";
    EXPECT_NE(std::find(result.lines.begin(), result.lines.end(), line), result.lines.end())
        << (result.lines.empty() ? "no line" : result.lines[0]);
    EXPECT_EQ(testing_support::ReadFile(file), before);
    EXPECT_EQ(fs::last_write_time(file), mtime);
    EXPECT_EQ(FilesIn(file.parent_path()), files);  // no temporary file left
}

TEST(WaveEditorSave, AMovedHumanIsSavedCheckedAndWonByTheBot) {
    const testsupport::ContentCopy content("editor-saved");
    const fs::path file = content.Dir() / kLevel1Wave;
    const std::string shipped = testing_support::ReadFile(file);

    auto doc = OpenIn(content.Dir());
    // Saved unchanged, the file keeps its bytes.
    ASSERT_TRUE(pellimo::app::SaveEditedWave(content.Dir(), *doc).written);
    EXPECT_EQ(testing_support::ReadFile(file), shipped);

    ASSERT_TRUE(doc->Do(MoveCommand({WaveObjectKind::HUMAN, 0}, {-1.5f, 0.0f, 5.5f})));
    // What a replay would play: the edited wave as the game reads it.
    const pellimo::app::EditedWaveCheck check = pellimo::app::CheckEditedWave(content.Dir(), *doc);
    ASSERT_TRUE(check.ok()) << check.errors[0];
    ASSERT_TRUE(check.wave);
    // Exact comparison works here because -1.5 and 5.5 have exact float values and are not changed
    // by rounding to three decimals.
    EXPECT_EQ(check.wave->humans[0].position, engine::Vector3(-1.5f, 0.0f, 5.5f));

    const pellimo::app::WaveSaveResult result = pellimo::app::SaveEditedWave(content.Dir(), *doc);
    ASSERT_TRUE(result.written) << result.lines[0];
    const std::string saved = testing_support::ReadFile(file);
    EXPECT_EQ(saved, doc->Write());
    EXPECT_NE(saved.find(R"({"position": [-1.5, 0.0, 5.5]},)"), std::string::npos) << saved;

    const std::string dir = content.Dir().string();
    // A separate process reads the saved folder from disk, so nothing held in this test's memory
    // can help it pass.
    const pellimo::ProgramRun checked = pellimo::Pellimo("--check-content " + dir);
    EXPECT_EQ(checked.exitCode, 0) << checked.output;

    // An empty data folder of its own keeps earlier progress on the machine out of the run.
    const testing_support::TempFolder data;
    // The fixed seed and clock make the run repeatable, and the frame limit ends it if the bot
    // never wins.
    const pellimo::ProgramRun run = pellimo::PellimoOut(
        "--headless --autoplay --level 1 --levels 1 --ads unavailable --seed 1 --frames 36000 --now 1800000000"
        " --content-dir " + dir + " --data-dir " + data.Path().string() + " --report -");
    EXPECT_EQ(run.exitCode, 0);
    // With exceptions turned off, output that is not JSON gives a discarded value, and the next
    // check can show the output itself.
    const nlohmann::json report = nlohmann::json::parse(run.output, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.output;
    ASSERT_TRUE(report.contains("levels") && !report["levels"].empty()) << run.output;
    // A missing outcome reads as an empty string and fails the comparison instead of throwing.
    EXPECT_EQ(report["levels"][0].value("outcome", ""), "complete");
}

}  // namespace
