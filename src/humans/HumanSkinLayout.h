// The human figure's skin texture layout: one square picture in which every part kind of the
// figure has its own cell, so one skin texture dresses the whole figure and left and right limbs
// share theirs. Part meshes map their own texture coordinates (u round the part, starting at +x
// and turning towards +z, the figure's front at u = 0.25; v from the part's bottom to its top)
// into their cell. The skin painter and the icon renderer use the same table.
//
//   row 3 (top):  HEAD       | CHEST
//   row 2:        HIPS       | UPPER_ARM
//   row 1:        LOWER_ARM  | UPPER_LEG
//   row 0:        LOWER_LEG  | (spare)
#pragma once

#include <optional>
#include <string_view>

#include "engine/render/Mesh.h"

namespace pellimo {

enum class HumanPart { HEAD, CHEST, HIPS, UPPER_ARM, LOWER_ARM, UPPER_LEG, LOWER_LEG };
inline constexpr int kHumanPartCount = 7;
inline constexpr int kHumanSkinTextureSize = 256;  // [pixels] a skin picture is this square

// A cell in texture coordinates (0..1, v = 0 at the bottom row), inset so linear filtering never
// reads a neighbouring cell.
struct SkinRegion {
    float u0, v0, u1, v1;
};

SkinRegion HumanPartRegion(HumanPart part);
// The part kind of a bone of the figure ("Head", "Spine", "UpperArmL", ...), none for others.
std::optional<HumanPart> HumanPartOfBone(std::string_view boneName);
// `mesh` with its texture coordinates squeezed into the part's cell.
engine::MeshData MapToSkinRegion(engine::MeshData mesh, HumanPart part);

}  // namespace pellimo
