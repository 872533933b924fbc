// The ladle shapes' meshes: the rig's bowl and handle (the colliders' boxes, as the placeholder
// look has them) with each shape's own additions: ears, horns, hands, teeth, claws. Lengths in
// the ladle's local units (the bowl's inside is 3 x 3, its mouth towards +z, the handle towards -z).
#pragma once

#include "engine/render/Mesh.h"
#include "storage/LadleShape.h"

namespace pellimo::tools {

engine::MeshData LadleShapeMesh(LadleShape shape);

}  // namespace pellimo::tools
