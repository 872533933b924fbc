// The content checker's look at the ladle skins against what they are seen on: every ladle skin
// stands out on the field and on every level background round the field, measured in CIE Lab
// (dE76) from the skin's picture and the background's picture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/ContentError.h"

namespace pellimo {

// Of a ladle skin's pixels, the share that must lie at least kLadleContrastDistance from each
// surrounding's mean colour: with half the skin plainly apart from what is round it, the ladle's
// outline reads at once, also where its other colours sink into the background.
inline constexpr float kLadleContrastDistance = 25.0f;  // dE76
inline constexpr float kLadleContrastShare = 0.4f;

// The bands of a portrait background beside the field, as fractions of its height from the top:
// above the field's far edge (where the ladle goes at the back of the field) and below its near
// edge (where the handle hangs at the front), for the game's camera set-ups.
struct BackgroundBand {
    const char* name;
    float top, bottom;
};
inline constexpr BackgroundBand kBandsBesideTheField[] = {{"above the field", 0.22f, 0.31f},
                                                          {"below the field", 0.83f, 0.92f}};

// The share of `skinPixels` (Lab) at least kLadleContrastDistance from `surroundingLab`.
float ShareApart(const std::vector<engine::Vector3>& skinPixels, const engine::Vector3& surroundingLab);

// Checks content/cosmetics/ladle_skins/*.png against the field's colour (sRGB, `fieldColor`) and
// each picture of `backgrounds` (content paths), one fault per skin and surrounding it fails.
void CheckLadleSkinContrast(const std::filesystem::path& contentDir, const std::vector<std::string>& backgrounds,
                            const engine::Vector3& fieldColor, ContentErrors& errors);

}  // namespace pellimo
