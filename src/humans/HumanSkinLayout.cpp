// The human figure's skin texture layout.
#include "humans/HumanSkinLayout.h"

namespace pellimo {

// Parts fill the cells in enum order, left to right from the top row down. UPPER_ARM is 3, so
// column 1, row 4 - 1 - 1 = 2; with an inset of 2 / 256 = 0.0078 it gets u 0.5078 to 0.9922 and v
// 0.5078 to 0.7422. Reordering the enum moves the cells.
SkinRegion HumanPartRegion(HumanPart part) {
    constexpr int kColumns = 2, kRows = 4;
    const int index = static_cast<int>(part);
    const int column = index % kColumns;
    const int row = kRows - 1 - index / kColumns;
    constexpr float inset = 2.0f / kHumanSkinTextureSize;
    const float w = 1.0f / kColumns, h = 1.0f / kRows;
    return {column * w + inset, row * h + inset, (column + 1) * w - inset, (row + 1) * h - inset};
}

std::optional<HumanPart> HumanPartOfBone(std::string_view bone) {
    if (bone == "Head") return HumanPart::HEAD;
    if (bone == "Spine") return HumanPart::CHEST;
    if (bone == "Hips") return HumanPart::HIPS;
    // The prefix test drops the side, so "UpperArmL" and "UpperArmR" give the same part.
    if (bone.starts_with("UpperArm")) return HumanPart::UPPER_ARM;
    if (bone.starts_with("LowerArm")) return HumanPart::LOWER_ARM;
    if (bone.starts_with("UpperLeg")) return HumanPart::UPPER_LEG;
    if (bone.starts_with("LowerLeg")) return HumanPart::LOWER_LEG;
    return std::nullopt;
}

engine::MeshData MapToSkinRegion(engine::MeshData mesh, HumanPart part) {
    const SkinRegion r = HumanPartRegion(part);
    for (auto& v : mesh.vertices) {
        // Linear from 0..1 to the cell: 0 lands on u0, 1 on u1.
        v.uv = {r.u0 + (r.u1 - r.u0) * v.uv.x, r.v0 + (r.v1 - r.v0) * v.uv.y};
    }
    return mesh;
}

}  // namespace pellimo
