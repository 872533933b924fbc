// RenderRegistry: the process-wide lists.
#include "engine/render/RenderRegistry.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSource.h"

namespace engine {

// Keeps one registry for the process, made on first use. A listed MeshRenderer stores its slot in
// registryIndex_, and UINT32_MAX marks an unlisted one, so a repeated add or remove does nothing.
RenderRegistry& RenderRegistry::Get() {
    static RenderRegistry registry;
    return registry;
}

void RenderRegistry::AddMeshRenderer(MeshRenderer& r) {
    if (r.registryIndex_ != UINT32_MAX) return;
    r.registryIndex_ = static_cast<uint32_t>(meshRenderers.size());
    meshRenderers.push_back(&r);
}

void RenderRegistry::RemoveMeshRenderer(MeshRenderer& r) {
    if (r.registryIndex_ == UINT32_MAX) return;
    // Swap with the last: a wave of thousands of parts leaves in linear time.
    MeshRenderer* last = meshRenderers.back();
    // Removing slot 1 of 4 moves slot 3 into it. When r is itself the last entry this writes it
    // over itself, so r's index may be reset only afterwards.
    meshRenderers[r.registryIndex_] = last;
    last->registryIndex_ = r.registryIndex_;
    meshRenderers.pop_back();
    r.registryIndex_ = UINT32_MAX;
}

void AddParticleSource(ParticleSource& source) {
    RenderRegistry::Get().Add(RenderRegistry::Get().particleSources, &source);
}

void RemoveParticleSource(ParticleSource& source) {
    RenderRegistry::Get().Remove(RenderRegistry::Get().particleSources, &source);
}

}  // namespace engine
