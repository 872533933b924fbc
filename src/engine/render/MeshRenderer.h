// Draws a mesh with a material at its object's transform. Every enabled MeshRenderer sharing a
// mesh and texture is drawn in one instanced call, each with its own matrix and colour: a crowd of
// figures whose bone objects each carry a part renderer costs one draw call per part shape, and
// the parts follow the bone transforms (animation or ragdoll) with nothing else to update.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, Material material) : mesh(std::move(mesh)), material(std::move(material)) {}
    ~MeshRenderer() override;

    MeshPtr mesh;
    Material material;
    // The mesh is placed by this matrix inside the object (a part's offset from its bone).
    Matrix4 localOffset{1.0f};

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct RenderRegistry;
    uint32_t registryIndex_ = UINT32_MAX;
};

}  // namespace engine
