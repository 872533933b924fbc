// Fuzz target: the four save files and the settings file, made from the bytes (split at each
// zero byte, in the order settings.json, humans_skins.json, ladle_skins.json, ladle_shapes.json,
// exclamation_points.json; files past the last part are missing), loaded by the repository on
// the in-memory file layer. Creation must never throw; the next launch must find the same
// progress with no warning and write nothing; every value saved again and loaded must come back.
#include <vector>

#include "engine/platform/MemoryFileSystem.h"
#include "FuzzSupport.h"
#include "storage/PlayerProgressRepository.h"
#include "storage/ProgressPrint.h"

namespace {

using namespace pellimo;

const char* const kFiles[] = {"settings.json", "humans_skins.json", "ladle_skins.json",
                              "ladle_shapes.json", "exclamation_points.json"};

// Writes every value back as it is (a purchase of DEFAULT for each list, which appends it).
void SaveEverything(PlayerProgressRepository& repo) {
    repo.SetCoins(repo.Coins());
    repo.SetLevelId(repo.LevelId());
    repo.SetNextLevelLock(repo.NextLevelLock());
    repo.SetGiftsOpened(repo.GiftsOpened());
    repo.SetLastHourlyBonusClickTime(repo.LastHourlyBonusClickTime());
    repo.SetOneDayPushLaunchTime(repo.OneDayPushLaunchTime());
    repo.SetThreeDaysPushLaunchTime(repo.ThreeDaysPushLaunchTime());
    repo.SetSevenDaysPushLaunchTime(repo.SevenDaysPushLaunchTime());
    repo.SetIsSevenDaysGiftGranted(repo.IsSevenDaysGiftGranted());
    repo.SetIsSoundEnabled(repo.IsSoundEnabled());
    repo.SetIsVibrationEnabled(repo.IsVibrationEnabled());
    repo.SetLastUsedHumanSkin(repo.LastUsedHumanSkin());
    repo.SetLastUsedLadleSkin(repo.LastUsedLadleSkin());
    repo.SetLastUsedLadleShape(repo.LastUsedLadleShape());
    repo.PurchaseItem(HumanSkinAsset{HumanSkin::DEFAULT});
    repo.PurchaseItem(LadleSkinAsset{LadleSkin::DEFAULT});
    repo.PurchaseItem(LadleShapeAsset{LadleShape::DEFAULT});
    // Saving the last state again leaves the order as it is.
    if (!repo.ExclamationPointSaveStates().empty())
        repo.SaveExclamationPointState(repo.ExclamationPointSaveStates().back());
}

bool WroteAnything(const engine::MemoryFileSystem& fs) {
    for (const std::string& op : fs.Operations()) {
        if (op.rfind("read ", 0) != 0) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog log;
    engine::MemoryFileSystem fs;
    fs.PutFolder("/d");
    const std::string_view bytes = fuzz::Bytes(data, size);
    size_t start = 0;
    for (const char* file : kFiles) {
        if (start > bytes.size()) break;
        size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) end = bytes.size();
        fs.PutFile(std::string("/d/") + file, std::string(bytes.substr(start, end - start)));
        start = end + 1;
    }

    std::string first;
    {
        PlayerProgressRepository repo("/d", fs);
        first = ProgressAsJson(repo);
    }
    FUZZ_REQUIRE(log.errors == 0, "an error on a layer that never fails");
    const int warnings = log.warnings;
    fs.ClearOperations();
    std::string saved;
    {
        PlayerProgressRepository repo("/d", fs);
        FUZZ_REQUIRE(ProgressAsJson(repo) == first, "the next launch found other progress");
        FUZZ_REQUIRE(log.warnings == warnings, "the next launch warned: the first left damage");
        FUZZ_REQUIRE(!WroteAnything(fs), "the next launch wrote to a sound save");
        SaveEverything(repo);
        saved = ProgressAsJson(repo);
    }
    PlayerProgressRepository reloaded("/d", fs);
    FUZZ_REQUIRE(ProgressAsJson(reloaded) == saved, "saved and reloaded, the progress changed");
    FUZZ_REQUIRE(log.warnings == warnings, "a save the repository wrote reads as damaged");
    for (const auto& [path, content] : fs.Files()) {
        FUZZ_REQUIRE(path.rfind("/d/", 0) == 0, "a file outside the data folder: " + path);
        FUZZ_REQUIRE(path.find(".tmp.") == std::string::npos, "a temporary file left: " + path);
    }
    return 0;
}
