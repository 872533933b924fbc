// Registration of the drawable components with the render registry.
#include "engine/render/BackgroundImage.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// Keeps the RenderRegistry's lists in step with which drawable components are enabled: enabling
// adds the component's own pointer, disabling takes it out. Destructors remove it again so that no
// list keeps a pointer to a dead object, which means removal must accept a component that has
// already left. The static lookups read those same lists.
MeshRenderer::~MeshRenderer() { RenderRegistry::Get().RemoveMeshRenderer(*this); }
void MeshRenderer::OnEnable() { RenderRegistry::Get().AddMeshRenderer(*this); }
void MeshRenderer::OnDisable() { RenderRegistry::Get().RemoveMeshRenderer(*this); }

// Takes the front of the list, and gives null while no light is registered, so callers must check.
Light* Light::Main() {
    auto& lights = RenderRegistry::Get().lights;
    return lights.empty() ? nullptr : lights.front();
}
void Light::OnEnable() { RenderRegistry::Get().Add(RenderRegistry::Get().lights, this); }
void Light::OnDisable() { RenderRegistry::Get().Remove(RenderRegistry::Get().lights, this); }
Light::~Light() { RenderRegistry::Get().Remove(RenderRegistry::Get().lights, this); }

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void BlobShadow::OnEnable() { RenderRegistry::Get().Add(RenderRegistry::Get().shadows, this); }
void BlobShadow::OnDisable() { RenderRegistry::Get().Remove(RenderRegistry::Get().shadows, this); }
BlobShadow::~BlobShadow() { RenderRegistry::Get().Remove(RenderRegistry::Get().shadows, this); }

// Takes the back of the list, where Light::Main takes the front.
BackgroundImage* BackgroundImage::Current() {
    auto& list = RenderRegistry::Get().backgrounds;
    return list.empty() ? nullptr : list.back();
}
void BackgroundImage::OnEnable() { RenderRegistry::Get().Add(RenderRegistry::Get().backgrounds, this); }
void BackgroundImage::OnDisable() { RenderRegistry::Get().Remove(RenderRegistry::Get().backgrounds, this); }
BackgroundImage::~BackgroundImage() { RenderRegistry::Get().Remove(RenderRegistry::Get().backgrounds, this); }

}  // namespace engine
