// The OpenGL 3.3 core renderer. It draws what the scene's components registered (background
// picture, meshes, blob shadows, particles, debug lines, UI) from the main camera into a viewport
// of the current framebuffer. It needs a current GL context (engine/render/Window.h makes one, in
// a window or offscreen) and owns the GL objects it makes; meshes and textures are uploaded on
// first use and released some frames after their last use.
//
// Draw calls per frame: 1 background + 1 per (mesh, texture, unlit, translucent) group +
// 1 shadows + 1 particles + 1 debug lines + 1 per run of interface quads sharing a clip (the
// interface's pictures and glyphs sit in two shared atlas pages; a picture too large for its
// page is a draw of its own). Shadows and particles are sprites whose corners are placed on the
// CPU and drawn from plain vertex attributes: a software GL driver pays for each instance of an
// instanced draw about as for a draw call of its own, and fetches texels from a buffer texture
// far slower than attributes. Buffers are made once and grow; a frame only writes into them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/DebugDraw.h"
#include "engine/core/Image.h"

namespace engine {

// A rectangle of the framebuffer in its pixels, origin at the bottom-left (OpenGL's way).
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Viewport&) const = default;
};

// The largest rectangle of aspect `aspect` (width / height) centred in a framebuffer: the bars
// around it are the letterbox.
Viewport FitViewport(int framebufferWidth, int framebufferHeight, float aspect);

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int meshBatches = 0;
    int64_t meshTriangles = 0;  // over all instances
    int shadows = 0;
    int particles = 0;
    int uiVertices = 0;
    int debugLines = 0;
};

class Renderer {
public:
    // Throws InvalidOperationError when no GL 3.3 context is current or a shader fails.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the framebuffer (the letterbox colour outside the viewport) and draws the scene.
    // Submits only: the GPU may still be drawing when this returns.
    void Render(int framebufferWidth, int framebufferHeight, const Viewport& viewport);
    const RenderStats& Stats() const;

    // The viewport's pixels as drawn so far (read before the buffers are swapped), bottom row first.
    Image ReadPixels(const Viewport& viewport) const;
    // Waits until the GPU has drawn everything submitted.
    void Finish() const;

    // Debug lines (physics, navigation) are collected and drawn only while enabled.
    void SetDebugLinesEnabled(bool enabled);
    bool DebugLinesEnabled() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Something that draws debug lines into the frame while debug drawing is on. Returns an id for
// RemoveDebugDrawSource.
int AddDebugDrawSource(std::function<void(DebugDraw&)> draw);
void RemoveDebugDrawSource(int id);

}  // namespace engine
