// UiFont: reading the face once and baking its sizes on demand.
#include "engine/gui/UiFont.h"

#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Errors.h"

namespace engine::gui {

UiFont::UiFont(std::vector<unsigned char> data, std::string path) : data_(std::move(data)), path_(std::move(path)) {
    // A bad file fails here, at loading, not in the middle of a frame.
    bakes_[0] = std::make_shared<Font>(data_, kBakeSizes[0], path_);
}

std::shared_ptr<UiFont> UiFont::Load(const std::string& path) {
    static std::map<std::string, std::shared_ptr<UiFont>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FormatError("cannot open font '" + path + "'");
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = std::make_shared<UiFont>(std::move(data), path);
    cache.emplace(path, font);
    return font;
}

std::shared_ptr<UiFont> UiFont::Default() {
    static std::shared_ptr<UiFont> font = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return font;
}

const Font& UiFont::ForPixelSize(float pixelSize) {
    size_t i = 0;
    while (i + 1 < kBakeSizes.size() && kBakeSizes[i] < pixelSize) ++i;
    if (!bakes_[i]) bakes_[i] = std::make_shared<Font>(data_, kBakeSizes[i], path_);
    return *bakes_[i];
}

}  // namespace engine::gui
