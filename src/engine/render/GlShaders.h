// Internal to the render module: the GLSL 3.30 programs the renderer draws with, and compiling
// them. Include only after <epoxy/gl.h>.
#pragma once

#include <string>

#include <epoxy/gl.h>

namespace engine::gl {

// Lit or unlit meshes, one instance per MeshRenderer: attributes 0 position,
// 1 normal, 2 uv, 3..5 the model matrix's first three rows, 6 colour.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The same for translucent meshes, whose colour keeps its alpha.
extern const char* const kTranslucentMeshVertex;
extern const char* const kTranslucentMeshFragment;
// The background picture over the whole viewport: attribute 0 corner in 0..1.
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
// Blob shadows and particles as round sprites placed in the world, four vertices each:
// attribute 0 world position, 1 corner (-1..1), 2 colour.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// Debug lines: attribute 0 position, 1 colour.
extern const char* const kLineVertex;
extern const char* const kLineFragment;
// UI: attribute 0 screen pixels, 1 uv (GL's, v up), 2 colour, 3 1 for the coverage page
// (uCoverage, unit 1) and 0 for the picture texture (uTexture, unit 0).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Compiles and links; throws InvalidOperationError with the driver's log naming `name`.
GLuint BuildProgram(const char* vertex, const char* fragment, const std::string& name);

}  // namespace engine::gl
