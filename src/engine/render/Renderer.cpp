// Renderer: gathering the registered drawables into instance arrays and submitting them.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/render/BackgroundImage.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLists.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/UiDrawList.h"

namespace engine {
namespace {

// GPU copies not used for this many drawn frames are released.
constexpr int64_t kUnusedFramesBeforeRelease = 300;

// The uploaded copy of one Mesh, found by its Id in State::meshes. It has no destructor that frees
// the GL objects, so whoever erases an entry must delete its three names first.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    int64_t lastUsed = 0;
};

// A buffer whose storage is made once and grows when a frame needs more: each frame only writes.
struct StreamBuffer {
    GLuint buffer = 0;
    size_t capacity = 0;  // bytes
    // Replaces the contents from byte 0 and leaves the buffer bound to `target`, which callers may
    // rely on; zero bytes only binds it.
    void Write(GLenum target, const void* data, size_t bytes) {
        glBindBuffer(target, buffer);
        if (bytes > capacity) {
            // Grows by at least half, so a slowly rising load does not reallocate each frame: with
            // 1000 bytes held, a request for 1100 makes 1500 and one for 4000 makes 4000. The
            // buffer keeps its name, so array objects and buffer textures that refer to it stay
            // valid.
            capacity = std::max(bytes, capacity + capacity / 2);
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

struct GpuTexture {
    GLuint texture = 0;
    int64_t lastUsed = 0;
};

}  // namespace

// Finds the largest centred rectangle of the wanted width-to-height ratio. A 1920x1080 framebuffer
// with aspect 0.5 gives a width of 540 at x = 690; 1000x1000 with aspect 2 gives a height of 500
// at y = 250.
Viewport FitViewport(int framebufferWidth, int framebufferHeight, float aspect) {
    // A minimised window can report zero; at least one pixel a side keeps the division below
    // defined.
    Viewport v{0, 0, std::max(1, framebufferWidth), std::max(1, framebufferHeight)};
    // Written as a negation so that NaN, like zero or a negative aspect, takes the whole
    // framebuffer.
    if (!(aspect > 0.0f)) return v;
    const float fbAspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    if (fbAspect > aspect) {
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(v.height) * aspect)));
        v.x = (v.width - w) / 2;
        v.width = w;
    } else {
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(v.width) / aspect)));
        v.y = (v.height - h) / 2;
        v.height = h;
    }
    return v;
}

// Everything the renderer holds in GL, with the lists it draws from. Its methods need the context
// that CreateResources ran in to be current, and the draw methods rely on the blend, depth and
// cull state Render sets before each.
struct Renderer::State {
    GLuint meshProgram = 0, backgroundProgram = 0, shadowProgram = 0, particleProgram = 0, lineProgram = 0,
           uiProgram = 0;
    GLuint quadVao = 0, quadVbo = 0;          // unit corners, for the background
    // A core context refuses to draw without a bound array object, even when no attribute is read.
    GLuint spriteVao = 0;                      // no attributes: shadows and particles
    GLuint lineVao = 0, uiVao = 0;
    StreamBuffer instances;  // mesh instances: attributes 3..7 of the instanced draws
    // Shadows and particles, read by their shaders through buffer textures.
    StreamBuffer shadows, particles;
    GLuint shadowTexture = 0, particleTexture = 0;
    StreamBuffer lineVertices, uiVertices, uiIndices;
    GLuint whiteTexture = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    // Render raises it before drawing, and the lastUsed stamps are compared with it.
    int64_t frame = 0;
    RenderStats stats;
    bool debugLines = false;

    // Reused every frame so drawing allocates nothing once warm.
    DrawLists lists;
    struct UniformEntry {
        GLuint program;
        const char* name;  // string literals: the pointer identifies the name
        GLint location;
    };
    std::vector<UniformEntry> uniforms;

    // Uniform locations, looked up once: a query every frame would make a threaded driver wait.
    GLint Uniform(GLuint program, const char* name) {
        // Comparing pointers is enough: equal text at another address only adds a second entry
        // with the same location. A location of -1 is cached too, and GL ignores values set on it.
        // Entries stay right because the programs are built once and kept until the renderer goes.
        for (const UniformEntry& e : uniforms) {
            if (e.program == program && e.name == name) return e.location;
        }
        const GLint location = glGetUniformLocation(program, name);
        uniforms.push_back({program, name, location});
        return location;
    }
    void CreateResources();
    void DestroyResources();
    GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture* texture);
    void ReleaseUnused();
    void Draw(GLenum mode, GLsizei count, GLenum type, size_t offset, GLsizei instanceCount);

    void DrawBackground();
    void UploadInstances();
    void DrawMeshes(const Matrix4& viewProjection, bool translucent);
    void DrawShadows(const Matrix4& viewProjection);
    void DrawParticles(const Camera& camera, const Matrix4& viewProjection);
    void DrawLines(const Matrix4& viewProjection);
    void DrawUi(const Viewport& viewport);
};

// A `type` of 0 means there is no index buffer, and `offset` is then the first vertex; otherwise
// it is a byte offset into the index buffer of the bound array object. Counting the call here
// keeps the statistics in step with what was submitted.
void Renderer::State::Draw(GLenum mode, GLsizei count, GLenum type, size_t offset, GLsizei instanceCount) {
    if (type == 0 && instanceCount == 1) {
        glDrawArrays(mode, static_cast<GLint>(offset), count);
    } else if (type == 0) {
        glDrawArraysInstanced(mode, static_cast<GLint>(offset), count, instanceCount);
    } else if (instanceCount == 1) {
        // A batch of one needs no instanced call: attributes with a divisor still read their first
        // element.
        glDrawElements(mode, count, type, reinterpret_cast<const void*>(offset));
    } else {
        glDrawElementsInstanced(mode, count, type, reinterpret_cast<const void*>(offset), instanceCount);
    }
    ++stats.drawCalls;
}

// Records into the bound array object and takes its data from the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both must be bound beforehand. A divisor of 0 advances for each vertex, 1 for
// each instance.
static void FloatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(index, divisor);
}

void Renderer::State::CreateResources() {
    meshProgram = gl::BuildProgram(gl::kMeshVertex, gl::kMeshFragment, "mesh");
    backgroundProgram = gl::BuildProgram(gl::kBackgroundVertex, gl::kBackgroundFragment, "background");
    shadowProgram = gl::BuildProgram(gl::kShadowVertex, gl::kShadowFragment, "shadow");
    particleProgram = gl::BuildProgram(gl::kParticleVertex, gl::kParticleFragment, "particle");
    lineProgram = gl::BuildProgram(gl::kLineVertex, gl::kLineFragment, "line");
    uiProgram = gl::BuildProgram(gl::kUiVertex, gl::kUiFragment, "ui");

    // Two triangles over the unit square, sharing the diagonal from (0,0) to (1,1).
    const float unit[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    glGenBuffers(1, &quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
    FloatAttribute(0, 2, 0, 0, 0);

    glGenVertexArrays(1, &spriteVao);
    // Buffer textures over the instance buffers (storage made at the first frame that has any).
    glGenBuffers(1, &instances.buffer);
    for (auto [buffer, texture, format] : {std::tuple{&shadows, &shadowTexture, GL_R32F},
                                           std::tuple{&particles, &particleTexture, GL_RGBA32F}}) {
        glGenBuffers(1, &buffer->buffer);
        // A generated name becomes a buffer object only once it is bound, and glTexBuffer needs an
        // existing one.
        glBindBuffer(GL_TEXTURE_BUFFER, buffer->buffer);
        glGenTextures(1, texture);
        glBindTexture(GL_TEXTURE_BUFFER, *texture);
        // The format sets how a shader counts texels: with one float each, shadow 3 starts at
        // texel 15; with four floats each, particle 3 starts at texel 6.
        glTexBuffer(GL_TEXTURE_BUFFER, format, buffer->buffer);
    }
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);

    glGenVertexArrays(1, &lineVao);
    glBindVertexArray(lineVao);
    glGenBuffers(1, &lineVertices.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, lineVertices.buffer);
    FloatAttribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position), 0);
    FloatAttribute(1, 4, sizeof(LineVertex), offsetof(LineVertex, color), 0);

    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiVertices.buffer);
    glGenBuffers(1, &uiIndices.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices.buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices.buffer);
    FloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position), 0);
    FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv), 0);
    FloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color), 0);
    // Unbound so that a later index buffer binding cannot change uiVao.
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Sampler units are stored in the program, so setting them once is enough: ordinary textures
    // on unit 0, buffer textures on unit 1. glUniform acts on the program in use, hence the
    // glUseProgram before it.
    for (GLuint p : {meshProgram, backgroundProgram, uiProgram}) {
        glUseProgram(p);
        glUniform1i(Uniform(p, "uTexture"), 0);
    }
    for (GLuint p : {shadowProgram, particleProgram}) {
        glUseProgram(p);
        glUniform1i(Uniform(p, "uInstances"), 1);
    }
    glUseProgram(0);
}

// Also deletes the cached mesh and texture copies that ReleaseUnused has not reached. The counts
// passed below must match the arrays.
void Renderer::State::DestroyResources() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.texture);
    GLuint vaos[] = {quadVao, spriteVao, lineVao, uiVao};
    glDeleteVertexArrays(4, vaos);
    GLuint buffers[] = {quadVbo, instances.buffer, shadows.buffer, particles.buffer,
                        lineVertices.buffer, uiVertices.buffer, uiIndices.buffer};
    glDeleteBuffers(7, buffers);
    GLuint bufferTextures[] = {shadowTexture, particleTexture};
    glDeleteTextures(2, bufferTextures);
    glDeleteTextures(1, &whiteTexture);
    for (GLuint p : {meshProgram, backgroundProgram, shadowProgram, particleProgram, lineProgram, uiProgram}) {
        glDeleteProgram(p);
    }
}

// Returns the uploaded copy, making it on first sight of the Id. The reference survives later
// insertions into the map; only ReleaseUnused erases entries, after the frame's drawing. An upload
// leaves no array object bound and a different GL_ARRAY_BUFFER, so callers bind theirs afterwards.
GpuMesh& Renderer::State::MeshFor(const Mesh& mesh) {
    auto [it, added] = meshes.try_emplace(mesh.Id());
    GpuMesh& g = it->second;
    // Stamped on hits as well as uploads, or a mesh in constant use would be released.
    g.lastUsed = frame;
    if (!added) return g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), 0);
    FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal), 0);
    FloatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv), 0);
    glGenBuffers(1, &g.ibo);
    // The index buffer binding is stored in the array object, so g.vao has to be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    // The instance attributes are pointed at each batch's slice of the instance buffer when drawn.
    for (GLuint i = 3; i <= 7; ++i) {
        // Attributes 3 to 6 are the columns of the instance matrix and 7 is its colour. Enabling
        // and divisor are kept in the array object, so only the pointers change between batches.
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    return g;
}

// Returns a texture name for the caller to bind; a hit in the map binds nothing. An upload binds
// to the active unit, so callers select unit 0 first. Pixels are sent once for each Id, so changes
// under the same Id do not reach the GPU while the copy lives.
GLuint Renderer::State::TextureFor(const Texture* texture) {
    // A missing or empty texture becomes opaque white, which lets the same shader serve untextured
    // materials.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return whiteTexture;
    auto [it, added] = textures.try_emplace(texture->Id());
    GpuTexture& g = it->second;
    g.lastUsed = frame;
    if (!added) return g.texture;
    glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    // Rows are packed without padding. With the default alignment of 4, a coverage image 5 wide
    // would be read as 8 bytes a row and come out sheared.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture->IsCoverage()) {
        // One channel: sampled as white with the coverage as alpha, as an RGBA atlas would be.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->Width(), texture->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     texture->Coverage().data());
        // A coverage byte of 128 is then sampled as (1, 1, 1, 0.5).
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Pixels().Rgba().data());
    }
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = texture->Repeats() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.texture;
}

// A mesh last drawn in frame 100 is kept at the check in frame 360 (260 frames unused) and
// released at 420 (320 frames). If it is drawn again later, MeshFor uploads it anew. Running after
// the frame's drawing means everything just drawn carries the current stamp.
void Renderer::State::ReleaseUnused() {
    // Scanning every frame would cost more than it saves; once a second of drawing is enough.
    if (frame % 60 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsed > kUnusedFramesBeforeRelease) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry; the iterator to the erased one may not be advanced.
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > kUnusedFramesBeforeRelease) {
            glDeleteTextures(1, &it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::State::DrawBackground() {
    BackgroundImage* bg = BackgroundImage::Current();
    if (!bg || !bg->texture) return;
    // The picture neither tests nor writes depth, so every mesh can draw over it. Render turns
    // both back on before the opaque meshes.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(backgroundProgram);
    glUniform4fv(Uniform(backgroundProgram, "uTint"), 1, &bg->tint.x);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(bg->texture.get()));
    glBindVertexArray(quadVao);
    Draw(GL_TRIANGLES, 6, 0, 0, 1);
}

// Sends the instances of all batches in one write; each batch later finds its slice by its offset.
// It must run before the first DrawMeshes of the frame, and the second pass reuses the same data.
// The counts are set before the early return so that an empty frame reports zeros.
void Renderer::State::UploadInstances() {
    const std::vector<MeshInstance>& list = lists.Instances();
    stats.meshInstances = static_cast<int>(list.size());
    stats.meshBatches = static_cast<int>(lists.Batches().size());
    stats.meshTriangles = lists.MeshTriangles();
    if (list.empty()) return;
    instances.Write(GL_ARRAY_BUFFER, list.data(), list.size() * sizeof(MeshInstance));
}

// Draws the batches of one kind, opaque or translucent, in list order. Render calls it twice
// because the two need different depth, blend and cull state.
void Renderer::State::DrawMeshes(const Matrix4& viewProjection, bool translucent) {
    glUseProgram(meshProgram);
    glUniformMatrix4fv(Uniform(meshProgram, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    // Without a main light the colour stays zero and the direction is still a unit vector, so only
    // the ambient settings have to light the scene.
    Vector3 toLight(0.0f, 1.0f, 0.0f);
    Vector3 lightColor(0.0f);
    if (Light* light = Light::Main()) {
        // Forward is the way the light travels; the shader is given the opposite, from the surface
        // to the light.
        toLight = -light->transform().Forward();
        lightColor = light->color * light->intensity;
    }
    const RenderSettings& settings = RenderSettings::Current();
    glUniform3fv(Uniform(meshProgram, "uLightDirection"), 1, &toLight.x);
    glUniform3fv(Uniform(meshProgram, "uLightColor"), 1, &lightColor.x);
    glUniform3fv(Uniform(meshProgram, "uAmbientSky"), 1, &settings.ambientSky.x);
    glUniform3fv(Uniform(meshProgram, "uAmbientGround"), 1, &settings.ambientGround.x);
    const GLint unlitLocation = Uniform(meshProgram, "uUnlit");
    glActiveTexture(GL_TEXTURE0);
    for (const MeshBatch& b : lists.Batches()) {
        if (b.key.translucent != translucent) continue;
        GpuMesh& g = MeshFor(*b.mesh);
        glBindVertexArray(g.vao);
        // Bound again for each batch: an upload in MeshFor may have changed the binding, and the
        // pointers below take whichever buffer is bound.
        glBindBuffer(GL_ARRAY_BUFFER, instances.buffer);
        // OpenGL 3.3 has no draw call with a first instance, so the attribute pointers are moved
        // instead: a batch with offset 10 starts ten instances into the buffer.
        const size_t base = static_cast<size_t>(b.offset) * sizeof(MeshInstance);
        for (GLuint c = 0; c < 4; ++c) {
            // A matrix attribute takes four locations of one column each; attribute 5 (c = 2)
            // reads from byte 32 of the model matrix.
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<const void*>(base + offsetof(MeshInstance, model) + c * sizeof(Vector4)));
        }
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, color)));
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture.get()));
        glUniform1i(unlitLocation, b.key.unlit ? 1 : 0);
        Draw(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, 0, static_cast<GLsizei>(b.count));
    }
}

// Draws all shadows in one call, with blending on and depth writes off as Render has set them.
void Renderer::State::DrawShadows(const Matrix4& viewProjection) {
    const std::vector<ShadowInstance>& list = lists.Shadows();
    stats.shadows = static_cast<int>(list.size());
    if (list.empty()) return;
    static_assert(sizeof(ShadowInstance) == 5 * sizeof(float), "the shadow shader reads five floats a shadow");
    shadows.Write(GL_TEXTURE_BUFFER, list.data(), list.size() * sizeof(ShadowInstance));
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(Uniform(shadowProgram, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, shadowTexture);
    // Back to unit 0, where later draws bind their textures and TextureFor uploads.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(spriteVao);
    // Six vertices, two triangles, for each shadow: three shadows make 18 vertices. It is a plain
    // draw, so the shader has the vertex number to tell them apart.
    Draw(GL_TRIANGLES, 6 * static_cast<GLsizei>(list.size()), 0, 0, 1);
}

// Works as DrawShadows does, but spans each sprite with the camera's right and up axes, which
// keeps it facing the viewer at any camera angle.
void Renderer::State::DrawParticles(const Camera& camera, const Matrix4& viewProjection) {
    const std::vector<ParticleInstance>& list = lists.Particles();
    stats.particles = static_cast<int>(list.size());
    if (list.empty()) return;
    // Position and size fill the first texel, colour the second; a new field in ParticleInstance
    // would shift every later particle.
    static_assert(sizeof(ParticleInstance) == 2 * sizeof(Vector4), "the particle shader reads two texels a particle");
    particles.Write(GL_TEXTURE_BUFFER, list.data(), list.size() * sizeof(ParticleInstance));
    glUseProgram(particleProgram);
    glUniformMatrix4fv(Uniform(particleProgram, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    const Vector3 right = camera.transform().Right();
    const Vector3 up = camera.transform().Up();
    glUniform3fv(Uniform(particleProgram, "uCameraRight"), 1, &right.x);
    glUniform3fv(Uniform(particleProgram, "uCameraUp"), 1, &up.x);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, particleTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(spriteVao);
    Draw(GL_TRIANGLES, 6 * static_cast<GLsizei>(list.size()), 0, 0, 1);
}

void Renderer::State::DrawLines(const Matrix4& viewProjection) {
    const std::vector<LineVertex>& lines = lists.Lines();
    // Each line is a pair of vertices.
    stats.debugLines = static_cast<int>(lines.size() / 2);
    if (lines.empty()) return;
    lineVertices.Write(GL_ARRAY_BUFFER, lines.data(), lines.size() * sizeof(LineVertex));
    glUseProgram(lineProgram);
    glUniformMatrix4fv(Uniform(lineProgram, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glBindVertexArray(lineVao);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
    // This draw bypasses Draw, so it counts itself.
    ++stats.drawCalls;
}

// Draws the UI commands in list order, later ones over earlier ones. It sets its own depth and
// blend state because Render sets blending only when there is a camera, and the UI is drawn
// without one too.
void Renderer::State::DrawUi(const Viewport& viewport) {
    const UiDrawList& ui = lists.Ui();
    stats.uiVertices = static_cast<int>(ui.Vertices().size());
    if (ui.Indices().empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(Uniform(uiProgram, "uScreenSize"), static_cast<float>(viewport.width),
                static_cast<float>(viewport.height));
    glBindVertexArray(uiVao);  // before the index buffer: the array object holds its binding
    uiVertices.Write(GL_ARRAY_BUFFER, ui.Vertices().data(), ui.Vertices().size() * sizeof(UiVertex));
    uiIndices.Write(GL_ELEMENT_ARRAY_BUFFER, ui.Indices().data(), ui.Indices().size() * sizeof(uint32_t));
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawList::Command& cmd : ui.Commands()) {
        if (cmd.indexCount == 0) continue;
        // A clip rectangle is in the game screen's pixels from its top-left; the scissor counts
        // framebuffer pixels from the bottom-left. Either way it stays inside the game viewport.
        if (cmd.clipped) {
            // The low edge is rounded down and the high edge up, so a partly covered pixel stays
            // visible. Clamping the high edge to at least the low one keeps the size from going
            // negative, which glScissor rejects.
            const int x0 = std::clamp(static_cast<int>(std::floor(cmd.clip.x)), 0, viewport.width);
            const int x1 = std::clamp(static_cast<int>(std::ceil(cmd.clip.x + cmd.clip.width)), x0, viewport.width);
            const int top = std::clamp(static_cast<int>(std::floor(cmd.clip.y)), 0, viewport.height);
            const int bottom = std::clamp(static_cast<int>(std::ceil(cmd.clip.y + cmd.clip.height)), top, viewport.height);
            // With a viewport at y = 100 and 600 high, a clip 50 from the top and 200 high has its
            // bottom at 250, so the scissor starts at 100 + 600 - 250 = 450 and is 200 high.
            glScissor(viewport.x + x0, viewport.y + viewport.height - bottom, x1 - x0, bottom - top);
        } else {
            // The scissor persists between commands, so an unclipped one must undo the clip before
            // it.
            glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(cmd.texture.get()));
        // firstIndex counts indices while Draw takes bytes: index 6 is byte 24.
        Draw(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT, cmd.firstIndex * sizeof(uint32_t), 1);
    }
}

Renderer::Renderer() : s_(std::make_unique<State>()) {
    // Checked before any GL object is made. OpenGL ES is refused even when its version number is
    // high enough.
    if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0) {
        throw InvalidOperationError("the renderer needs a current OpenGL 3.3 core context");
    }
    s_->CreateResources();
}

// The context must still be current here, as the deletions are GL calls.
Renderer::~Renderer() { s_->DestroyResources(); }

const RenderStats& Renderer::Stats() const { return s_->stats; }
void Renderer::SetDebugLinesEnabled(bool enabled) { s_->debugLines = enabled; }
bool Renderer::DebugLinesEnabled() const { return s_->debugLines; }
// Blocks until the GPU has completed all the work submitted so far.
void Renderer::Finish() const { glFinish(); }

// Draws one frame in layers from back to front: bars, background, opaque meshes, blended layers,
// UI. Without a main camera only the clear, the background and the UI are drawn. The statistics
// start afresh on each call, so Stats describes the latest frame.
void Renderer::Render(int framebufferWidth, int framebufferHeight, const Viewport& viewport) {
    State& s = *s_;
    ++s.frame;
    s.stats = RenderStats{};
    Camera* camera = Camera::Main();
    // Gathering comes first because the mesh, shadow, particle, line and UI steps below all read
    // these lists.
    s.lists.Build(s.debugLines, camera ? camera->cullingMask : DrawLists::kAllLayers);
    // 1. The letterbox, then the game's viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Clears obey the scissor, so a rectangle left on would keep the bars from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The depth clear obeys the depth mask; with writes off it would leave the last frame's depths
    // in place.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // glViewport does not limit glClear, so the scissor is what confines the camera's background
    // colour to the game area.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    const Vector4 clear = camera ? camera->backgroundColor : Vector4(0.1f, 0.1f, 0.12f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // Colour only: the depth buffer was already cleared for the whole framebuffer.
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // 2. Background picture.
    s.DrawBackground();
    if (camera) {
        const Matrix4 viewProjection = camera->ViewProjectionMatrix();
        // 3. Opaque meshes. The camera's view mirrors z, which turns front faces clockwise.
        s.UploadInstances();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        s.DrawMeshes(viewProjection, false);
        // Blended shapes are drawn from both sides; flat sprites would otherwise depend on their
        // winding.
        glDisable(GL_CULL_FACE);
        // 4. Blended layers: shadows on the ground, translucent meshes, particles, debug lines.
        glEnable(GL_BLEND);
        // Colours blend by source alpha, but alpha itself adds up as coverage: source 0.5 over 1.0
        // gives 0.5 + 1.0 * 0.5 = 1.0, where using source alpha for both would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The depth test stays on, so opaque meshes still hide what is behind them, while blended
        // things do not block one another. Their order therefore decides what shows on top.
        glDepthMask(GL_FALSE);
        s.DrawShadows(viewProjection);
        s.DrawMeshes(viewProjection, true);
        s.DrawParticles(*camera, viewProjection);
        s.DrawLines(viewProjection);
    }
    // 5. UI on top.
    s.DrawUi(viewport);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Runs last, when nothing in this frame still needs a copy it might release.
    s.ReleaseUnused();
}

// Reads the back buffer, so call it after Render and before the buffers are swapped; their
// contents are undefined after a swap. GL returns the bottom row first, the same order Image uses,
// so no flip is needed.
Image Renderer::ReadPixels(const Viewport& viewport) const {
    Image image(viewport.width, viewport.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(viewport.x, viewport.y, viewport.width, viewport.height, GL_RGBA, GL_UNSIGNED_BYTE, image.Rgba().data());
    // The framebuffer's alpha is what blending left behind; a screenshot is opaque.
    for (size_t i = 3; i < image.Rgba().size(); i += 4) image.Rgba()[i] = 255;
    return image;
}

// Ids count up from 1 and are not handed out again after removal, so a stale id does not remove
// someone else's source. The callback is kept until RemoveDebugDrawSource, so whatever it captures
// must live that long.
int AddDebugDrawSource(std::function<void(DebugDraw&)> draw) {
    static int nextId = 1;
    const int id = nextId++;
    RenderRegistry::Get().debugSources.push_back({id, std::move(draw)});
    return id;
}

// An id that is not listed removes nothing.
void RemoveDebugDrawSource(int id) {
    std::erase_if(RenderRegistry::Get().debugSources, [id](const auto& s) { return s.id == id; });
}

}  // namespace engine
