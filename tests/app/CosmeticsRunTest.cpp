// The cosmetics in a run: the stored skins and shape are the ones the game loads from the
// archives beside the program, a damaged archive falls back to DEFAULT with one error line and
// leaves the save as it was, hostile archives (climbing or absolute names, entries and pictures
// over their caps, broken meshes) are refused by the checker and the game alike, and
// --list-archive prints an archive's objects.
#include <gtest/gtest.h>


#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/platform/AssetArchive.h"
#include "support/RawZip.h"
#include "support/ProgramRun.h"

namespace pellimo {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;

const std::string kBundles = std::filesystem::path(PELLIMO_BINARY).parent_path() / "data" / "AssetBundles" / "Android";

void WriteSettings(const TempFolder& data, const std::string& text) {
    std::ofstream(data / "settings.json") << text;
}

constexpr const char* kOwnsNinjaCowHorns =
    R"({"LAST_USED_HUMAN_SKIN_KEY":"NINJA","LAST_USED_LADLE_SKIN_KEY":"COW","LAST_USED_LADLE_SHAPE_KEY":"HORNS"})";

// Straight on the game scene, and behind the loading screen (which loads them before the game).
TEST(CosmeticsRunTest, TheStoredItemsAreLoaded) {
    for (const char* launch : {"--no-loading-screen --frames 5", "--frames 200"}) {
        SCOPED_TRACE(launch);
        TempFolder data;
        WriteSettings(data, kOwnsNinjaCowHorns);
        const ProgramRun run =
            PellimoOut(std::string("--headless ") + launch + " --data-dir " + data.Path().string() + " --report -");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto report = nlohmann::json::parse(run.output);
        EXPECT_EQ(report["cosmetics"]["humanSkin"]["loaded"], "NINJA");
        EXPECT_EQ(report["cosmetics"]["ladleSkin"]["loaded"], "COW");
        EXPECT_EQ(report["cosmetics"]["ladleShape"]["loaded"], "HORNS");
    }
}

TEST(CosmeticsRunTest, ADamagedArchiveFallsBackToDefaultAndKeepsTheSave) {
    TempFolder data, assets;
    const auto folder = assets / "AssetBundles" / "Android";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(kBundles))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    std::ofstream(folder / "human_ninja", std::ios::trunc) << "PK but not really";
    // A complete settings file, so a start-up that changed anything would show.
    WriteSettings(data, R"({"LAST_USED_HUMAN_SKIN_KEY":"NINJA","LAST_USED_LADLE_SHAPE_KEY":"HORNS",)"
                        R"("LAST_USED_LADLE_SKIN_KEY":"COW","LEVEL_ID_KEY":0,)"
                        R"("USER_ID_KEY":"d1cfadb9-e2b4-4f41-bf53-17123ca3c02a"})");
    const std::string before = ReadFile(data / "settings.json");

    const ProgramStreams run = PellimoStreams("--headless --no-loading-screen --frames 5 --data-dir " +
                                              data.Path().string() + " --assets-dir " + assets.Path().string() + " --report -");
    EXPECT_EQ(run.exitCode, 1);  // an error was logged
    EXPECT_NE(run.err.find((folder / "human_ninja").string() + ": -: not a zip archive"), std::string::npos) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["cosmetics"]["humanSkin"]["stored"], "NINJA");
    EXPECT_EQ(report["cosmetics"]["humanSkin"]["loaded"], "DEFAULT");
    EXPECT_EQ(report["cosmetics"]["ladleShape"]["loaded"], "HORNS");
    // Every start stores its reminders' due times, the shop its next level lock and, from the
    // settings screen, the sound and vibration switches as they were (on when never set);
    // everything else (the items in use above all) is as it was.
    nlohmann::json after = nlohmann::json::parse(ReadFile(data / "settings.json"));
    for (const char* key : {"ONE_DAY_PUSH_LAUNCH_TIME_KEY", "THREE_DAYS_PUSH_LAUNCH_TIME_KEY",
                            "SEVEN_DAYS_PUSH_LAUNCH_TIME_KEY", "NEXT_LEVEL_LOCK_KEY"})
        after.erase(key);
    for (const char* key : {"Sound", "Vibration"}) {
        EXPECT_EQ(after.value(key, -1), 1) << key;
        after.erase(key);
    }
    EXPECT_EQ(after, nlohmann::json::parse(before));
}

using testsupport::WriteRawZip;

// A PNG's signature and header claiming `side` x `side` pixels, with no pixels behind it.
std::string PngHeader(uint32_t side) {
    std::string ihdr("\0\0\0\x0dIHDR", 8);
    for (int i = 0; i < 2; ++i)
        for (int shift : {24, 16, 8, 0}) ihdr.push_back(static_cast<char>((side >> shift) & 0xFF));
    ihdr += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return std::string("\x89PNG\r\n\x1a\n", 8) + ihdr;
}

std::string MeshOf(uint32_t vertices, uint32_t indices, uint32_t index, size_t extra) {
    engine::ArchiveMesh mesh;
    mesh.vertices.resize(vertices);
    mesh.indices.assign(indices, index);
    return engine::EncodeArchiveMesh(mesh) + std::string(extra, '\0');
}

// A hostile human skin archive: the entry its error names and a word of the fault.
using Entries = std::vector<std::pair<std::string, std::string>>;
struct HostileArchive {
    const char* label;
    Entries (*entries)();  // made when the case runs (one holds 16 MB)
    const char* entry;
    const char* fault;
    zip_int32_t method = ZIP_CM_STORE;
};

const std::string kSkin = R"({"name": "Skin", "kind": "material", "entry": "skin.json"})";
std::string ManifestWith(const std::string& object) { return R"({"objects": [)" + kSkin + "," + object + "]}"; }

const std::string kPictureAt = R"({"name": "p", "kind": "picture", "entry": "p.png"})";
const std::string kMeshAt = R"({"name": "m", "kind": "mesh", "entry": "m.mesh"})";

const HostileArchive kHostileArchives[] = {
    {"climbing_name",
     [] {
         return Entries{{"manifest.json", ManifestWith(R"({"name": "p", "kind": "picture", "entry": "a/../../p.png"})")},
                        {"skin.json", "{}"}, {"a/../../p.png", PngHeader(1)}};
     },
     "a/../../p.png", "unsafe entry name"},
    {"absolute_name",
     [] {
         return Entries{{"manifest.json", ManifestWith(kPictureAt)}, {"skin.json", "{}"}, {"p.png", PngHeader(1)},
                        {"/tmp/p.png", "x"}};
     },
     "/tmp/p.png", "unsafe entry name"},
    {"entry_over_its_size_cap",
     [] {
         return Entries{{"manifest.json", ManifestWith(kMeshAt)}, {"skin.json", "{}"},
                        {"m.mesh", std::string((16u << 20) + 1, '\0')}};
     },
     "m.mesh", "over its cap", ZIP_CM_DEFLATE},
    {"picture_over_its_side_cap",
     [] { return Entries{{"manifest.json", ManifestWith(kPictureAt)}, {"skin.json", "{}"}, {"p.png", PngHeader(5000)}}; },
     "p.png", "over its cap"},
    {"mesh_counts_disagree_with_its_size",
     [] { return Entries{{"manifest.json", ManifestWith(kMeshAt)}, {"skin.json", "{}"}, {"m.mesh", MeshOf(3, 3, 0, 32)}}; },
     "m.mesh", "needs"},
    {"index_past_its_vertices",
     [] { return Entries{{"manifest.json", ManifestWith(kMeshAt)}, {"skin.json", "{}"}, {"m.mesh", MeshOf(3, 3, 7, 0)}}; },
     "m.mesh", "past the mesh's 3 vertices"},
};

void PrintTo(const HostileArchive& hostile, std::ostream* os) { *os << hostile.label; }

class HostileArchiveTest : public ::testing::TestWithParam<HostileArchive> {};

// The checker names the archive, the entry and the fault; the game logs the same and plays on with
// the DEFAULT skin, the stored one unchanged.
TEST_P(HostileArchiveTest, IsRefusedByTheCheckerAndTheGame) {
    const HostileArchive& hostile = GetParam();
    TempFolder data, assets;
    const auto folder = assets / "AssetBundles" / "Android";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(kBundles))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    WriteRawZip(folder / "human_ninja", hostile.entries(), hostile.method);
    const std::string archive = (folder / "human_ninja").string();

    const ProgramStreams check = PellimoStreams("--check-content --assets-dir " + assets.Path().string());
    EXPECT_EQ(check.exitCode, 1);
    const std::string checkLine = archive + ": unusable archive (" + hostile.entry + ": ";
    const size_t at = check.err.find(checkLine);
    ASSERT_NE(at, std::string::npos) << check.err;
    EXPECT_NE(check.err.substr(at, check.err.find('\n', at) - at).find(hostile.fault), std::string::npos) << check.err;

    WriteSettings(data, R"({"LAST_USED_HUMAN_SKIN_KEY":"NINJA"})");
    const ProgramStreams run = PellimoStreams("--headless --no-loading-screen --frames 3 --data-dir " + data.Path().string() +
                                              " --assets-dir " + assets.Path().string() + " --report -");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(archive + ": " + hostile.entry + ": "), std::string::npos) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["cosmetics"]["humanSkin"]["stored"], "NINJA");
    EXPECT_EQ(report["cosmetics"]["humanSkin"]["loaded"], "DEFAULT");
}

INSTANTIATE_TEST_SUITE_P(Archives, HostileArchiveTest, ::testing::ValuesIn(kHostileArchives),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CosmeticsRunTest, ListArchivePrintsTheObjectsInOrder) {
    const ProgramStreams run = PellimoStreams("--list-archive " + kBundles + "/ladleshape_horseshoe");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "0 material Preview\n1 picture thumbnail\n2 mesh HorseShoe\n");
    const ProgramStreams missing = PellimoStreams("--list-archive " + kBundles + "/ladleshape_nothing");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("ladleshape_nothing: -: missing"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace pellimo
