// Internal to the render module: the GLSL 3.30 programs the renderer draws with, and compiling
// them. Include only after <epoxy/gl.h>.
#pragma once

#include <string>

#include <epoxy/gl.h>

namespace engine::gl {

// Lit or unlit meshes, one instance per MeshRenderer: attributes 0 position,
// 1 normal, 2 uv, 3..6 model matrix columns, 7 colour.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The background picture over the whole viewport: attribute 0 corner in 0..1.
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
// Blob shadows on the ground plane, six vertices each and no attributes: shadow n is floats
// 5n..5n+4 (centre, radius, alpha) of the buffer texture uInstances.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Particles facing the camera, six vertices each and no attributes: particle n is texels 2n
// (position, size) and 2n + 1 (colour) of the buffer texture uInstances.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Debug lines: attribute 0 position, 1 colour.
extern const char* const kLineVertex;
extern const char* const kLineFragment;
// UI: attribute 0 screen pixels, 1 uv, 2 colour.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Compiles and links; throws InvalidOperationError with the driver's log naming `name`.
GLuint BuildProgram(const char* vertex, const char* fragment, const std::string& name);

}  // namespace engine::gl
