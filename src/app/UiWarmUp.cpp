// Reading the interface's pictures and fonts ahead of its build.
#include "app/UiWarmUp.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/gui/Image.h"
#include "engine/gui/UiFont.h"

namespace pellimo::app {
namespace {

// Lists one folder, not its subfolders. A missing folder gives an empty list, because the error
// code ends the loop instead of throwing. The sort is needed since directory order is unspecified.
std::vector<std::string> FilesWithExtension(const std::filesystem::path& folder, const std::string& extension) {
    std::vector<std::string> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == extension && it->is_regular_file(ec)) files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Faults are the build's to report, with the element that names the file.
template <class Load>
void Quietly(Load&& load) {
    try {
        load();
    } catch (const std::exception&) {
    }
}

}  // namespace

std::vector<engine::Runtime::SceneStep> UiWarmUpSteps(const std::filesystem::path& contentDir, int pictureSteps) {
    // Every picture step copies this shared pointer, so the list lives as long as the last of
    // them.
    auto pictures = std::make_shared<const std::vector<std::string>>(FilesWithExtension(contentDir / "ui" / "art", ".png"));
    const size_t count = pictures->size();
    // At least one step, which also keeps the divisions below away from zero.
    const size_t steps = std::max<size_t>(1, static_cast<size_t>(std::max(1, pictureSteps)));
    std::vector<engine::Runtime::SceneStep> out;
    for (size_t i = 0; i < steps; ++i) {
        // Neighbouring steps share a bound, so no picture is skipped or read twice: 10 pictures in
        // 4 steps give 0-2, 2-5, 5-7 and 7-10. With fewer pictures than steps, some steps are
        // empty.
        const size_t begin = count * i / steps, end = count * (i + 1) / steps;
        out.push_back([pictures, begin, end](engine::Scene&) {
            for (size_t p = begin; p < end; ++p) Quietly([&] { engine::gui::Image::LoadTexture((*pictures)[p]); });
        });
    }
    for (const std::string& font : FilesWithExtension(contentDir / "ui" / "fonts", ".ttf"))
        out.push_back([font](engine::Scene&) { Quietly([&] { engine::gui::UiFont::Load(font); }); });
    out.push_back([](engine::Scene&) { Quietly([] { engine::gui::UiFont::Default(); }); });
    return out;
}

}  // namespace pellimo::app
