// Internal to the render module: the drawable things alive now, kept by the components
// themselves as they are enabled and disabled, so drawing never walks the scene.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/DebugDraw.h"

namespace engine {

class Camera;
class MeshRenderer;
class Light;
class BlobShadow;
class BackgroundImage;
class ParticleSource;
class UiDrawSource;

struct RenderRegistry {
    static RenderRegistry& Get();

    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshRenderers;  // unordered; each knows its index
    std::vector<Light*> lights;
    std::vector<BlobShadow*> shadows;
    std::vector<BackgroundImage*> backgrounds;
    std::vector<ParticleSource*> particleSources;
    std::vector<UiDrawSource*> uiSources;  // kept sorted by their order
    struct DebugSource {
        int id;
        std::function<void(DebugDraw&)> draw;
    };
    std::vector<DebugSource> debugSources;

    template <class T>
    void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
    void AddMeshRenderer(MeshRenderer& r);
    void RemoveMeshRenderer(MeshRenderer& r);
};

}  // namespace engine
