// The frame's draw lists: what the registered drawables look like this frame, gathered into
// instance arrays and vertex lists on the CPU, ready for one upload each. No OpenGL here: the
// renderer submits these lists, and a benchmark or test can build them without a GL context.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSource.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine {

struct MeshInstance {
    Matrix4 model;  // world from the mesh's own space
    Vector4 color;  // RGBA 0..1
};

struct ShadowInstance {
    Vector4 centreRadius;  // world centre on the shadow plane, radius [units]
    float alpha;           // darkness 0..1
};

struct LineVertex {
    Vector3 position;
    Vector4 color;
};

// Renderers drawn in one instanced call: same mesh, texture, lighting and blending.
struct MeshBatchKey {
    const Mesh* mesh;
    const Texture* texture;
    bool unlit;
    bool translucent;
    bool operator==(const MeshBatchKey&) const = default;
};

struct MeshBatch {
    MeshBatchKey key;
    MeshPtr mesh;          // held for the frame, so the key's pointers stay valid
    TexturePtr texture;
    uint32_t count = 0;    // instances
    uint32_t offset = 0;   // first instance in Instances()
};

class DrawLists {
public:
    // Gathers every enabled mesh renderer, blob shadow, particle source, UI source and (when
    // `debugLines`) debug draw source registered now. Arrays are reused: once warm, building
    // allocates nothing. Mesh renderers and shadows whose object's layer has no bit in
    // `cullingMask` (the camera's) are left out; particles, lines and the UI are not layered.
    void Build(bool debugLines, uint32_t cullingMask = kAllLayers);
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    const std::vector<MeshBatch>& Batches() const { return batches_; }
    const std::vector<MeshInstance>& Instances() const { return instances_; }
    const std::vector<ShadowInstance>& Shadows() const { return shadows_; }
    const std::vector<ParticleInstance>& Particles() const { return particles_; }
    const std::vector<LineVertex>& Lines() const { return lines_; }  // pairs: one line each
    const UiDrawList& Ui() const { return ui_; }
    // Triangles of all mesh instances together.
    int64_t MeshTriangles() const { return meshTriangles_; }

private:
    struct KeyHash {
        size_t operator()(const MeshBatchKey& k) const;
    };
    void BuildMeshes(uint32_t cullingMask);
    void BuildShadows(uint32_t cullingMask);
    void BuildParticles();
    void BuildLines(bool enabled);
    void BuildUi();

    std::unordered_map<MeshBatchKey, uint32_t, KeyHash> batchIndex_;
    std::vector<MeshBatch> batches_;
    std::vector<uint32_t> rendererBatch_;
    std::vector<MeshInstance> instances_;
    std::vector<ShadowInstance> shadows_;
    std::vector<ParticleInstance> particles_;
    std::vector<LineVertex> lines_;
    UiDrawList ui_;
    int64_t meshTriangles_ = 0;
};

}  // namespace engine
