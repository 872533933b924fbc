// DrawLists: gathering the registered drawables into the frame's arrays.
#include "engine/render/DrawLists.h"

#include <algorithm>

#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

// Collects the registered drawables into flat arrays, rebuilt from empty by each
// DrawLists::Build(). Meshes are grouped by mesh, texture, unlit flag and translucency, so that a
// batch is one contiguous slice of the instance array. Shadows are computed from their object's
// height, while particles, debug lines and UI are written by their own sources. The culling mask
// applies to meshes and shadows only.
class LineCollector : public DebugDraw {
public:
    explicit LineCollector(std::vector<LineVertex>& out) : out_(out) {}
    void Line(const Vector3& from, const Vector3& to, const Vector4& color) override {
        // Two vertices per line, with no sharing between lines.
        out_.push_back({from, color});
        out_.push_back({to, color});
    }

private:
    std::vector<LineVertex>& out_;
};

}  // namespace

size_t DrawLists::KeyHash::operator()(const MeshBatchKey& k) const {
    size_t h = std::hash<const void*>()(k.mesh);
    // Mixes in the shifted hash so far, so swapping the two pointers gives a different result.
    h ^= std::hash<const void*>()(k.texture) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ (static_cast<size_t>(k.unlit) << 1) ^ static_cast<size_t>(k.translucent);
}

namespace {
bool Culled(const Component& c, uint32_t cullingMask) {
    // The kAllLayers mask skips the layer lookup. With mask 5 (binary 101), layers 0 and 2 are
    // drawn and layer 1 is culled.
    return cullingMask != DrawLists::kAllLayers && ((cullingMask >> c.gameObject().Layer()) & 1u) == 0;
}
}  // namespace

void DrawLists::Build(bool debugLines, uint32_t cullingMask) {
    BuildMeshes(cullingMask);
    BuildShadows(cullingMask);
    BuildParticles();
    BuildLines(debugLines);
    BuildUi();
}

// A counting sort in three passes: count per batch, turn counts into offsets, then place the
// instances. Within a batch the registry order is kept.
void DrawLists::BuildMeshes(uint32_t cullingMask) {
    batchIndex_.clear();
    batches_.clear();
    const auto& renderers = RenderRegistry::Get().meshRenderers;
    rendererBatch_.resize(renderers.size());
    // 1. Which batch each renderer joins, and how many each batch has. Neighbours in the registry
    //    mostly share a batch (a figure's parts were enabled together), so the last key is
    //    tried before the hash.
    MeshBatchKey lastKey{nullptr, nullptr, false, false};
    // UINT32_MAX means no batch yet, so the null `lastKey` is not compared at first.
    uint32_t lastBatch = UINT32_MAX;
    for (size_t i = 0; i < renderers.size(); ++i) {
        const MeshRenderer* r = renderers[i];
        if (!r->mesh || r->mesh->Indices().empty() || Culled(*r, cullingMask)) {
            // Marks the renderer as skipped for the third pass, which must leave out the same
            // ones.
            rendererBatch_[i] = UINT32_MAX;
            continue;
        }
        // Colour is stored per instance, so it splits batches only through alpha: 0.99 is
        // translucent, 1.0 is not.
        const MeshBatchKey key{r->mesh.get(), r->material.texture.get(), r->material.unlit, r->material.color.a < 1.0f};
        if (lastBatch == UINT32_MAX || !(key == lastKey)) {
            // The proposed index is the next free one; if the key is already known, the stored
            // index is kept.
            auto [it, added] = batchIndex_.try_emplace(key, static_cast<uint32_t>(batches_.size()));
            if (added) batches_.push_back({key, r->mesh, r->material.texture, 0, 0});
            lastKey = key;
            lastBatch = it->second;
        }
        ++batches_[lastBatch].count;
        rendererBatch_[i] = lastBatch;
    }
    // 2. Each batch's slice of the instance array.
    uint32_t total = 0;
    meshTriangles_ = 0;
    for (MeshBatch& b : batches_) {
        // Counts of 3, 2 and 4 give offsets 0, 3 and 5, and a total of 9.
        b.offset = total;
        total += b.count;
        meshTriangles_ += static_cast<int64_t>(b.mesh->Indices().size() / 3) * b.count;
        // The third pass uses `count` as its write position, which brings it back to the full
        // number.
        b.count = 0;
    }
    instances_.resize(total);
    // 3. The instances, at their object's world pose.
    for (size_t i = 0; i < renderers.size(); ++i) {
        if (rendererBatch_[i] == UINT32_MAX) continue;
        const MeshRenderer* r = renderers[i];
        MeshBatch& b = batches_[rendererBatch_[i]];
        MeshInstance& inst = instances_[b.offset + b.count++];
        // The local offset acts first, in the object's own space, then the object's pose.
        inst.model = r->transform().LocalToWorldMatrix() * r->localOffset;
        inst.color = r->material.color;
    }
}

void DrawLists::BuildShadows(uint32_t cullingMask) {
    const RenderSettings& settings = RenderSettings::Current();
    shadows_.clear();
    for (const BlobShadow* s : RenderRegistry::Get().shadows) {
        if (Culled(*s, cullingMask)) continue;
        const Vector3 p = s->transform().Position();
        // An object below the ground counts as standing on it.
        const float height = std::max(0.0f, p.y - settings.shadowPlaneHeight);
        // With fadeHeight 6 and height 3, fade is 0.5: the radius shrinks to 0.8 of its size and
        // the strength halves. A fadeHeight of 0 or less turns fading off.
        const float fade = s->fadeHeight > 0.0f ? 1.0f - height / s->fadeHeight : 1.0f;
        if (fade <= 0.0f || s->radius <= 0.0f) continue;
        // Lifted a little above the ground so it wins the depth test against the floor.
        shadows_.push_back({{p.x, settings.shadowPlaneHeight + 0.02f, p.z, s->radius * (0.6f + 0.4f * fade)},
                            settings.shadowStrength * fade});
    }
}

void DrawLists::BuildParticles() {
    particles_.clear();
    for (const ParticleSource* source : RenderRegistry::Get().particleSources) source->CollectParticles(particles_);
}

void DrawLists::BuildLines(bool enabled) {
    // Cleared before the check, so switching lines off also drops the last frame's.
    lines_.clear();
    if (!enabled) return;
    LineCollector collector(lines_);
    for (const auto& source : RenderRegistry::Get().debugSources) source.draw(collector);
}

void DrawLists::BuildUi() {
    ui_.Clear();
    // All sources append to one list, in registry order.
    for (UiDrawSource* source : RenderRegistry::Get().uiSources) source->DrawUi(ui_);
}

}  // namespace engine
