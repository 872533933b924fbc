// The content checker's look at the ladle skins against the field and the backgrounds.
#include "assets/LadleSkinContrastCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ColorDifference.h"
#include "engine/render/PngFile.h"

namespace pellimo {
namespace {

// Reports each ladle skin that differs too little in colour from what surrounds it.
// CheckLadleSkinContrast first lists the surroundings: the field's colour, then a mean colour for
// each band of each readable background. It then measures every PNG skin against each entry with
// ShareApart. LabPixels supplies the pixels for both sides and drops those with alpha below 128,
// so transparent parts weigh neither on the means nor on the shares.
std::vector<engine::Vector3> LabPixels(const engine::Image& picture, float top = 0.0f, float bottom = 1.0f) {
    std::vector<engine::Vector3> labs;
    // Rows are truncated and the last is excluded: at height 10, the band 0.22 to 0.31 covers row
    // 2 only. At height 2 both ends become 0 and no row is left.
    const int y0 = static_cast<int>(top * picture.Height()), y1 = static_cast<int>(bottom * picture.Height());
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const engine::Color32 c = engine::ScreenPixel(picture, x, y);
            if (c.a < 128) continue;
            labs.push_back(engine::SrgbToLab({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f}));
        }
    }
    return labs;
}

struct Surrounding {
    std::string what;  // "backgrounds/night.png above the field", "the field"
    engine::Vector3 lab;
};

}  // namespace

float ShareApart(const std::vector<engine::Vector3>& skinPixels, const engine::Vector3& surroundingLab) {
    // Avoids dividing by zero; a skin with no opaque pixel thus gets share 0 and fails against
    // every surrounding.
    if (skinPixels.empty()) return 0.0f;
    const auto apart = std::count_if(skinPixels.begin(), skinPixels.end(), [&](const engine::Vector3& c) {
        return engine::DeltaE76(c, surroundingLab) >= kLadleContrastDistance;
    });
    return static_cast<float>(apart) / static_cast<float>(skinPixels.size());
}

void CheckLadleSkinContrast(const std::filesystem::path& contentDir, const std::vector<std::string>& backgrounds,
                            const engine::Vector3& fieldColor, ContentErrors& errors) {
    const std::filesystem::path folder = contentDir / "cosmetics" / "ladle_skins";
    // With an error code the test does not throw, and a content tree without this folder simply
    // has no skins to check.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    std::vector<Surrounding> surroundings{{"the field", engine::SrgbToLab(fieldColor)}};
    for (const std::string& name : backgrounds) {
        engine::Image picture;
        try {
            picture = engine::LoadPng((contentDir / name).string());
        } catch (const std::exception&) {
            continue;  // the background's own check names it
        }
        for (const BackgroundBand& band : kBandsBesideTheField) {
            const std::vector<engine::Vector3> labs = LabPixels(picture, band.top, band.bottom);
            // A very low picture or a transparent band has no pixels, and its mean would divide by
            // zero.
            if (labs.empty()) continue;
            engine::Vector3 mean(0.0f);
            for (const auto& c : labs) mean += c;
            surroundings.push_back({name + " " + band.name, mean / static_cast<float>(labs.size())});
        }
    }
    std::vector<std::filesystem::path> skins;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".png") skins.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the faults in the same order from run to run.
    std::sort(skins.begin(), skins.end());
    for (const auto& path : skins) {
        const std::string shown = (contentDir / "cosmetics" / "ladle_skins" / path.filename()).generic_string();
        std::vector<engine::Vector3> pixels;
        try {
            pixels = LabPixels(engine::LoadPng(path.string()));
        } catch (const std::exception& e) {
            // A skin that cannot be read gets this one fault and no contrast faults.
            errors.push_back({shown, "", "", e.what()});
            continue;
        }
        for (const Surrounding& s : surroundings) {
            const float share = ShareApart(pixels, s.lab);
            // The limit itself passes: 4 of 10 pixels apart gives 0.4 and is accepted, 3 of 10
            // gives 0.3 and is reported.
            if (share >= kLadleContrastShare) continue;
            char value[96];
            // The percentage is rounded for display, so a failing share of 0.396 is printed as
            // 40%.
            std::snprintf(value, sizeof value, "%.0f%% of pixels dE 25 from Lab [%.0f,%.0f,%.0f]", share * 100.0f,
                          s.lab.x, s.lab.y, s.lab.z);
            errors.push_back({shown, "contrast with " + s.what, value,
                              "the ladle does not stand out there: a ladle skin keeps at least 40% of its pixels dE76 "
                              "25 from the field's colour and from each background's colour round the field"});
        }
    }
}

}  // namespace pellimo
