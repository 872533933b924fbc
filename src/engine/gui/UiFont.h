// UiFont: one TrueType face baked at a ladder of pixel sizes, so text is drawn from glyphs baked at
// least as large as it appears (sharp on a 1080 x 1920 screen). A size is baked the first time it
// is needed (a few milliseconds); Prewarm bakes ahead so a frame never does it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"

namespace engine::gui {

class UiFont {
public:
    // Throws FormatError naming the file when it is missing or not a font. Cached by path.
    static std::shared_ptr<UiFont> Load(const std::string& path);
    // The system's DejaVu Sans; FormatError when it is not installed.
    static std::shared_ptr<UiFont> Default();

    // The bake for text drawn `pixelSize` pixels high: the smallest baked size not below it (the
    // largest for bigger text).
    const Font& ForPixelSize(float pixelSize);
    void Prewarm(float pixelSize) { ForPixelSize(pixelSize); }
    const std::string& Path() const { return path_; }

    static constexpr std::array<float, 7> kBakeSizes{16.0f, 24.0f, 32.0f, 48.0f, 64.0f, 96.0f, 128.0f};

    UiFont(std::vector<unsigned char> data, std::string path);

private:
    std::vector<unsigned char> data_;
    std::string path_;
    std::array<std::shared_ptr<const Font>, kBakeSizes.size()> bakes_{};
};

using UiFontPtr = std::shared_ptr<UiFont>;

}  // namespace engine::gui
