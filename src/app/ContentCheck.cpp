// The content checker: the same reading the game does at start-up, reported line by line.
#include "app/ContentCheck.h"

#include "assets/CosmeticArchivesCheck.h"
#include "assets/LadleSkinContrastCheck.h"
#include "assets/LoadConfigFile.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/core/Errors.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/render/Backgrounds.h"
#include "engine/render/Placeholders.h"
#include "humans/FieldContent.h"
#include "ladle/LadleContent.h"
#include "shop/ShopUiContent.h"
#include "shop/ShopContent.h"
#include "ui/ScreenConfigs.h"
#include "ui/UiWidgetContent.h"
#include "services/FeedbackContent.h"
#include "services/ServicesContent.h"
#include "shop/GiftContent.h"

namespace pellimo::app {

// Settles which content folder a run uses, then sends it through one reader after another, with
// the faults they find collected in a single ContentReport. ReadAllContent starts from
// ReadContent's report and appends the faults of the other readers. CheckedContent adds the checks
// that need the data folder, the humans' assets or the pictures themselves, and CheckContent
// prints the outcome and turns it into an exit code. The order matters, because some checks run
// only while report.ok() still holds, so a new reader placed before them can switch them off.
std::filesystem::path ResolveContentDir(const std::string& contentDirFlag) {
    if (!contentDirFlag.empty()) return contentDirFlag;
    // A variable that is set but empty counts as unset, and the shipped folder is used.
    if (const char* env = std::getenv("PELLIMO_CONTENT_DIR"); env && *env) return env;
    return PELLIMO_SHIPPED_CONTENT_DIR;
}

std::filesystem::path LayerMatrixPath(const std::filesystem::path& dir) {
    return dir / "physics" / "layers.json";
}

ContentReport ReadAllContent(const std::filesystem::path& dir, FeedbackContent* feedback, engine::FileSystem& fs) {
    ContentReport report = ReadContent(dir, fs);
    std::error_code ec;
    // With the error_code overload a folder that cannot be examined gives false instead of an
    // exception. ReadContent's report is then returned alone, and `feedback` is left untouched.
    if (!std::filesystem::is_directory(dir, ec)) return report;
    // The pictures the levels name must be ones the game can show, not merely files: checked
    // once the names all lead to files (the reader reports a missing one itself).
    if (report.ok() && report.content.levelManager) {
        for (const auto& level : report.content.levelManager->levels) {
            if (!level || level->backgroundTexture.empty()) continue;
            // Looked up level by level, so a bad picture named by two levels is reported twice,
            // once under each level's file.
            const engine::BackgroundLookup found =
                engine::ResolveBackground(dir.string(), level->backgroundTexture);
            if (!found.ok())
                report.errors.push_back({(dir / level->file).generic_string(), "backgroundTexture",
                                         "\"" + level->backgroundTexture + "\"", found.error});
        }
    }
    // From here on the readers run even after earlier faults, so one run lists the faults of
    // several areas together. The level manager may be missing at this point, and get() then
    // passes null.
    ReadLadleContent(dir, report.content.levelManager.get(), report.errors);
    ReadUiWidgetContent(dir, report.errors);
    // Without a gift config a default one stands in, so the shop's screens are still read. Either
    // way the argument is a temporary that ends with this statement.
    ReadShopUiContent(dir, report.content.giftConfig ? *report.content.giftConfig : GiftConfig{},
                      report.errors);
    ReadUiScreensContent(dir, report.errors);
    ReadShopContent(dir, report.errors);
    ReadLoadConfigManager(dir, report.errors);
    FeedbackContent sounds = ReadFeedbackContent(dir, report.errors);
    // The sounds are read whether or not the caller wants them, because their faults belong in the
    // report.
    if (feedback) *feedback = std::move(sounds);
    ReadServicesContent(dir, report.errors);
    ReadGiftContent(dir, report.errors);
    const std::filesystem::path matrix = LayerMatrixPath(dir);
    // A folder without a matrix file is not a fault here; only a file that exists and does not
    // parse is.
    if (std::filesystem::is_regular_file(matrix, ec)) {
        try {
            engine::LayerCollisionMatrix check;
            // The matrix is loaded into a local that is thrown away, just to provoke the error.
            // Only FormatError becomes a fault line; another exception type would leave this
            // function.
            check.LoadFromFile(matrix.generic_string());
        } catch (const engine::FormatError& e) {
            report.errors.push_back({matrix.generic_string(), "", "", e.what()});
        }
    }
    return report;
}

void PrintContentErrors(const ContentErrors& errors) {
    for (const ContentError& e : errors) std::fprintf(stderr, "%s\n", e.ToLine().c_str());
}

ContentReport CheckedContent(const std::filesystem::path& dir, const std::filesystem::path& assetsDir,
                             engine::FileSystem& fs) {
    ContentReport report = ReadAllContent(dir, nullptr, fs);
    if (!assetsDir.empty()) CheckCosmeticArchives(assetsDir, report.errors);
    // The humans' own assets are checked in any case; against the waves only once those read well.
    std::error_code ec;
    // ok() is evaluated before the call, so faults that ReadFieldContent adds do not change what
    // it was given. Faults from the cosmetic archives do count, and then it gets no content.
    if (std::filesystem::is_directory(dir, ec))
        ReadFieldContent(dir, report.errors, report.ok() ? &report.content : nullptr);
    // Every ladle skin against the field and the backgrounds the levels show (here only: the game's
    // start need not measure pictures).
    if (report.ok() && report.content.levelManager) {
        // The set measures a picture shared by several levels once, in sorted order: levels naming
        // b, a, b give a, b.
        std::set<std::string> backgrounds;
        for (const auto& level : report.content.levelManager->levels)
            if (level && !level->backgroundTexture.empty()) backgrounds.insert(level->backgroundTexture);
        CheckLadleSkinContrast(dir, {backgrounds.begin(), backgrounds.end()},
                               engine::Vector3(engine::placeholder::colors::kField), report.errors);
    }
    return report;
}

int CheckContent(const std::filesystem::path& dir, const std::filesystem::path& assetsDir) {
    ContentReport report = CheckedContent(dir, assetsDir);
    // Warnings are printed in both outcomes and do not change the exit code.
    for (const ContentError& w : report.warnings) std::fprintf(stderr, "warning: %s\n", w.ToLine().c_str());
    if (!report.ok()) {
        PrintContentErrors(report.errors);
        return 1;
    }
    std::printf("pellimo: content in %s is good: %d files, %zu levels\n",
                dir.generic_string().c_str(), report.filesRead,
                report.content.levelManager->levels.size());
    return 0;
}

}  // namespace pellimo::app
