// Renderer: gathering the registered drawables into instance arrays and submitting them.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
#include "engine/render/UiAtlas.h"
#include "engine/render/UiDrawList.h"

namespace engine {
namespace {

// GPU copies not used for this many drawn frames are released.
constexpr int64_t kUnusedFramesBeforeRelease = 300;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    int64_t lastUsed = 0;
};

// A buffer whose storage is made once and grows when a frame needs more: each frame only writes.
struct StreamBuffer {
    GLuint buffer = 0;
    size_t capacity = 0;  // bytes
    void Write(GLenum target, const void* data, size_t bytes) {
        glBindBuffer(target, buffer);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity + capacity / 2);
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

// A corner of a shadow or particle sprite, placed in the world on the CPU: drawing reads plain
// vertex attributes, which a software GL driver fetches far faster than texels.
struct SpriteVertex {
    Vector3 position;
    Vector2 corner;  // -1..1 across the sprite
    Vector4 color;
};

// A mesh instance as the shaders read it: the model matrix's first three rows (the last is
// always 0 0 0 1) and the colour, four attributes a vertex instead of five.
struct GpuInstance {
    Vector4 rows[3];
    Vector4 color;
};

// An interface vertex with its texture coordinates moved into the atlas page it samples.
struct GpuUiVertex {
    Vector2 position;
    Vector2 uv;
    Vector4 color;
    float coverage;  // 1: the glyph coverage page
};

struct GpuTexture {
    GLuint texture = 0;
    int64_t lastUsed = 0;
};

}  // namespace

Viewport FitViewport(int framebufferWidth, int framebufferHeight, float aspect) {
    Viewport v{0, 0, std::max(1, framebufferWidth), std::max(1, framebufferHeight)};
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

struct Renderer::State {
    GLuint meshProgram = 0, translucentMeshProgram = 0, backgroundProgram = 0, spriteProgram = 0, lineProgram = 0, uiProgram = 0;
    GLuint quadVao = 0, quadVbo = 0;          // unit corners, for the background
    GLuint spriteVao = 0, lineVao = 0, uiVao = 0;
    StreamBuffer instances;  // mesh instances: attributes 3..6 of the instanced draws
    std::vector<GpuInstance> gpuInstances;
    // Shadows then particles, four corners a sprite, and the two triangles of every sprite
    // (the same pattern for each, written only when the frame has more sprites than ever).
    StreamBuffer spriteVertices, spriteIndices;
    size_t spriteQuadsIndexed = 0;
    std::vector<SpriteVertex> sprites;
    std::vector<uint32_t> spriteIndexScratch;
    StreamBuffer lineVertices, uiVertices, uiIndices;
    gl::UiAtlas uiAtlas;
    std::vector<GpuUiVertex> uiScratch;
    GLuint whiteTexture = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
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
    void BuildSprites(const Camera& camera);
    void DrawSprites(const Matrix4& viewProjection, size_t firstQuad, size_t quads, float innerEdge);
    void DrawLines(const Matrix4& viewProjection);
    void DrawUi(const Viewport& viewport);
};

void Renderer::State::Draw(GLenum mode, GLsizei count, GLenum type, size_t offset, GLsizei instanceCount) {
    if (type == 0 && instanceCount == 1) {
        glDrawArrays(mode, static_cast<GLint>(offset), count);
    } else if (type == 0) {
        glDrawArraysInstanced(mode, static_cast<GLint>(offset), count, instanceCount);
    } else if (instanceCount == 1) {
        glDrawElements(mode, count, type, reinterpret_cast<const void*>(offset));
    } else {
        glDrawElementsInstanced(mode, count, type, reinterpret_cast<const void*>(offset), instanceCount);
    }
    ++stats.drawCalls;
}

static void FloatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(index, divisor);
}

void Renderer::State::CreateResources() {
    meshProgram = gl::BuildProgram(gl::kMeshVertex, gl::kMeshFragment, "mesh");
    translucentMeshProgram = gl::BuildProgram(gl::kTranslucentMeshVertex, gl::kTranslucentMeshFragment, "translucent mesh");
    backgroundProgram = gl::BuildProgram(gl::kBackgroundVertex, gl::kBackgroundFragment, "background");
    spriteProgram = gl::BuildProgram(gl::kSpriteVertex, gl::kSpriteFragment, "sprite");
    lineProgram = gl::BuildProgram(gl::kLineVertex, gl::kLineFragment, "line");
    uiProgram = gl::BuildProgram(gl::kUiVertex, gl::kUiFragment, "ui");

    const float unit[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    glGenBuffers(1, &quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
    FloatAttribute(0, 2, 0, 0, 0);

    glGenBuffers(1, &instances.buffer);

    glGenVertexArrays(1, &spriteVao);
    glBindVertexArray(spriteVao);
    glGenBuffers(1, &spriteVertices.buffer);
    glGenBuffers(1, &spriteIndices.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVertices.buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIndices.buffer);
    FloatAttribute(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position), 0);
    FloatAttribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, corner), 0);
    FloatAttribute(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color), 0);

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
    FloatAttribute(0, 2, sizeof(GpuUiVertex), offsetof(GpuUiVertex, position), 0);
    FloatAttribute(1, 2, sizeof(GpuUiVertex), offsetof(GpuUiVertex, uv), 0);
    FloatAttribute(2, 4, sizeof(GpuUiVertex), offsetof(GpuUiVertex, color), 0);
    FloatAttribute(3, 1, sizeof(GpuUiVertex), offsetof(GpuUiVertex, coverage), 0);
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    for (GLuint p : {meshProgram, translucentMeshProgram, backgroundProgram, uiProgram}) {
        glUseProgram(p);
        glUniform1i(Uniform(p, "uTexture"), 0);
    }
    glUseProgram(uiProgram);
    glUniform1i(Uniform(uiProgram, "uCoverage"), 1);
    glUseProgram(0);
    uiAtlas.Create();
}

void Renderer::State::DestroyResources() {
    uiAtlas.Destroy();
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.texture);
    GLuint vaos[] = {quadVao, spriteVao, lineVao, uiVao};
    glDeleteVertexArrays(4, vaos);
    GLuint buffers[] = {quadVbo, instances.buffer, spriteVertices.buffer, spriteIndices.buffer,
                        lineVertices.buffer, uiVertices.buffer, uiIndices.buffer};
    glDeleteBuffers(7, buffers);
    glDeleteTextures(1, &whiteTexture);
    for (GLuint p : {meshProgram, translucentMeshProgram, backgroundProgram, spriteProgram, lineProgram, uiProgram}) {
        glDeleteProgram(p);
    }
}

GpuMesh& Renderer::State::MeshFor(const Mesh& mesh) {
    auto [it, added] = meshes.try_emplace(mesh.Id());
    GpuMesh& g = it->second;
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    // The instance attributes are pointed at each batch's slice of the instance buffer when drawn.
    for (GLuint i = 3; i <= 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    return g;
}

GLuint Renderer::State::TextureFor(const Texture* texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return whiteTexture;
    auto [it, added] = textures.try_emplace(texture->Id());
    GpuTexture& g = it->second;
    g.lastUsed = frame;
    if (!added) return g.texture;
    glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture->IsCoverage()) {
        // One channel: sampled as white with the coverage as alpha, as an RGBA atlas would be.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->Width(), texture->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     texture->Coverage().data());
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Pixels().Rgba().data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = texture->Repeats() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.texture;
}

void Renderer::State::ReleaseUnused() {
    // Scanning every frame would cost more than it saves; once a second of drawing is enough.
    if (frame % 60 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsed > kUnusedFramesBeforeRelease) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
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
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(backgroundProgram);
    glUniform4fv(Uniform(backgroundProgram, "uTint"), 1, &bg->tint.x);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(bg->texture.get()));
    glBindVertexArray(quadVao);
    Draw(GL_TRIANGLES, 6, 0, 0, 1);
}

void Renderer::State::UploadInstances() {
    const std::vector<MeshInstance>& list = lists.Instances();
    stats.meshInstances = static_cast<int>(list.size());
    stats.meshBatches = static_cast<int>(lists.Batches().size());
    stats.meshTriangles = lists.MeshTriangles();
    if (list.empty()) return;
    gpuInstances.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Matrix4& m = list[i].model;  // column-major: m[column][row]
        GpuInstance& g = gpuInstances[i];
        for (int r = 0; r < 3; ++r) g.rows[r] = Vector4(m[0][r], m[1][r], m[2][r], m[3][r]);
        g.color = list[i].color;
    }
    instances.Write(GL_ARRAY_BUFFER, gpuInstances.data(), gpuInstances.size() * sizeof(GpuInstance));
}

void Renderer::State::DrawMeshes(const Matrix4& viewProjection, bool translucent) {
    const auto& batches = lists.Batches();
    if (std::none_of(batches.begin(), batches.end(), [&](const MeshBatch& b) { return b.key.translucent == translucent; })) {
        return;
    }
    const GLuint program = translucent ? translucentMeshProgram : meshProgram;
    glUseProgram(program);
    glUniformMatrix4fv(Uniform(program, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    Vector3 toLight(0.0f, 1.0f, 0.0f);
    Vector3 lightColor(0.0f);
    if (Light* light = Light::Main()) {
        toLight = -light->transform().Forward();
        lightColor = light->color * light->intensity;
    }
    const RenderSettings& settings = RenderSettings::Current();
    glUniform3fv(Uniform(program, "uLightDirection"), 1, &toLight.x);
    glUniform3fv(Uniform(program, "uLightColor"), 1, &lightColor.x);
    glUniform3fv(Uniform(program, "uAmbientSky"), 1, &settings.ambientSky.x);
    glUniform3fv(Uniform(program, "uAmbientGround"), 1, &settings.ambientGround.x);
    const GLint unlitLocation = Uniform(program, "uUnlit");
    glActiveTexture(GL_TEXTURE0);
    for (const MeshBatch& b : lists.Batches()) {
        if (b.key.translucent != translucent) continue;
        GpuMesh& g = MeshFor(*b.mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instances.buffer);
        const size_t base = static_cast<size_t>(b.offset) * sizeof(GpuInstance);
        for (GLuint c = 0; c < 4; ++c) {
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                                  reinterpret_cast<const void*>(base + c * sizeof(Vector4)));
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture.get()));
        glUniform1i(unlitLocation, b.key.unlit ? 1 : 0);
        Draw(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, 0, static_cast<GLsizei>(b.count));
    }
}

void Renderer::State::BuildSprites(const Camera& camera) {
    const std::vector<ShadowInstance>& shadowList = lists.Shadows();
    const std::vector<ParticleInstance>& particleList = lists.Particles();
    stats.shadows = static_cast<int>(shadowList.size());
    stats.particles = static_cast<int>(particleList.size());
    const size_t quads = shadowList.size() + particleList.size();
    sprites.resize(4 * quads);
    static constexpr Vector2 kCorners[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    SpriteVertex* out = sprites.data();
    // Shadows lie flat on the ground plane, black.
    for (const ShadowInstance& s : shadowList) {
        const Vector3 centre(s.centreRadius);
        const float radius = s.centreRadius.w;
        for (const Vector2& c : kCorners) {
            *out++ = {centre + Vector3(c.x, 0.0f, c.y) * radius, c, Vector4(0.0f, 0.0f, 0.0f, s.alpha)};
        }
    }
    // Particles face the camera.
    const Vector3 right = camera.transform().Right();
    const Vector3 up = camera.transform().Up();
    for (const ParticleInstance& p : particleList) {
        const float r = p.size * 0.5f;
        const Vector3 across = right * r, along = up * r;
        for (const Vector2& c : kCorners) *out++ = {p.position + across * c.x + along * c.y, c, p.color};
    }
    if (quads == 0) return;
    glBindVertexArray(spriteVao);  // before the index buffer: the array object holds its binding
    spriteVertices.Write(GL_ARRAY_BUFFER, sprites.data(), sprites.size() * sizeof(SpriteVertex));
    if (quads > spriteQuadsIndexed) {
        spriteQuadsIndexed = std::max(quads, spriteQuadsIndexed + spriteQuadsIndexed / 2);
        spriteIndexScratch.resize(6 * spriteQuadsIndexed);
        for (size_t q = 0; q < spriteQuadsIndexed; ++q) {
            const auto v = static_cast<uint32_t>(4 * q);
            const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            std::copy(quad, quad + 6, spriteIndexScratch.begin() + static_cast<std::ptrdiff_t>(6 * q));
        }
        spriteIndices.Write(GL_ELEMENT_ARRAY_BUFFER, spriteIndexScratch.data(), spriteIndexScratch.size() * sizeof(uint32_t));
    }
}

void Renderer::State::DrawSprites(const Matrix4& viewProjection, size_t firstQuad, size_t quads, float innerEdge) {
    if (quads == 0) return;
    glUseProgram(spriteProgram);
    glUniformMatrix4fv(Uniform(spriteProgram, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1f(Uniform(spriteProgram, "uInnerEdge"), innerEdge);
    glBindVertexArray(spriteVao);
    Draw(GL_TRIANGLES, static_cast<GLsizei>(6 * quads), GL_UNSIGNED_INT, 6 * firstQuad * sizeof(uint32_t), 1);
}

void Renderer::State::DrawLines(const Matrix4& viewProjection) {
    const std::vector<LineVertex>& lines = lists.Lines();
    stats.debugLines = static_cast<int>(lines.size() / 2);
    if (lines.empty()) return;
    lineVertices.Write(GL_ARRAY_BUFFER, lines.data(), lines.size() * sizeof(LineVertex));
    glUseProgram(lineProgram);
    glUniformMatrix4fv(Uniform(lineProgram, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glBindVertexArray(lineVao);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
    ++stats.drawCalls;
}

void Renderer::State::DrawUi(const Viewport& viewport) {
    const UiDrawList& ui = lists.Ui();
    const std::vector<UiVertex>& vertices = ui.Vertices();
    const std::vector<uint32_t>& indices = ui.Indices();
    stats.uiVertices = static_cast<int>(vertices.size());
    if (indices.empty()) return;
    // Each command's vertices into its texture's place in the atlas (a texture that has no room
    // there keeps its own coordinates, with v turned up as GL counts it).
    uiScratch.resize(vertices.size());
    for (const UiDrawList::Command& cmd : ui.Commands()) {
        if (cmd.indexCount == 0) continue;
        const gl::UiAtlas::Place* place = uiAtlas.Find(cmd.texture.get());
        const gl::UiAtlas::Place own{false, 0.0f, 0.0f, 1.0f, 1.0f};
        const gl::UiAtlas::Place& p = place ? *place : own;
        const auto first = indices.begin() + cmd.firstIndex;
        const auto [lo, hi] = std::minmax_element(first, first + cmd.indexCount);
        for (uint32_t v = *lo; v <= *hi; ++v) {
            const UiVertex& in = vertices[v];
            uiScratch[v] = {in.position, {p.u0 + in.uv.x * p.du, p.v0 + (1.0f - in.uv.y) * p.dv}, in.color,
                            p.coverage ? 1.0f : 0.0f};
        }
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(Uniform(uiProgram, "uScreenSize"), static_cast<float>(viewport.width),
                static_cast<float>(viewport.height));
    glBindVertexArray(uiVao);  // before the index buffer: the array object holds its binding
    uiVertices.Write(GL_ARRAY_BUFFER, uiScratch.data(), uiScratch.size() * sizeof(GpuUiVertex));
    uiIndices.Write(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(uint32_t));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, uiAtlas.CoveragePage());
    glActiveTexture(GL_TEXTURE0);
    // Commands in a row that sample the atlas and share a clip are one draw.
    const std::vector<UiDrawList::Command>& commands = ui.Commands();
    for (size_t i = 0; i < commands.size();) {
        const UiDrawList::Command& cmd = commands[i];
        const bool inAtlas = uiAtlas.Find(cmd.texture.get()) != nullptr;
        uint32_t count = cmd.indexCount;
        size_t next = i + 1;
        const auto sameClip = [&](const UiDrawList::Command& other) {
            return other.clipped == cmd.clipped &&
                   (!cmd.clipped || (other.clip.x == cmd.clip.x && other.clip.y == cmd.clip.y &&
                                     other.clip.width == cmd.clip.width && other.clip.height == cmd.clip.height));
        };
        while (inAtlas && next < commands.size() && sameClip(commands[next]) &&
               commands[next].firstIndex == cmd.firstIndex + count && uiAtlas.Find(commands[next].texture.get())) {
            count += commands[next].indexCount;
            ++next;
        }
        i = next;
        if (count == 0) continue;
        // A clip rectangle is in the game screen's pixels from its top-left; the scissor counts
        // framebuffer pixels from the bottom-left. Either way it stays inside the game viewport.
        if (cmd.clipped) {
            const int x0 = std::clamp(static_cast<int>(std::floor(cmd.clip.x)), 0, viewport.width);
            const int x1 = std::clamp(static_cast<int>(std::ceil(cmd.clip.x + cmd.clip.width)), x0, viewport.width);
            const int top = std::clamp(static_cast<int>(std::floor(cmd.clip.y)), 0, viewport.height);
            const int bottom = std::clamp(static_cast<int>(std::ceil(cmd.clip.y + cmd.clip.height)), top, viewport.height);
            glScissor(viewport.x + x0, viewport.y + viewport.height - bottom, x1 - x0, bottom - top);
        } else {
            glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
        }
        glBindTexture(GL_TEXTURE_2D, inAtlas ? uiAtlas.PicturePage() : TextureFor(cmd.texture.get()));
        Draw(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, cmd.firstIndex * sizeof(uint32_t), 1);
    }
}

Renderer::Renderer() : s_(std::make_unique<State>()) {
    if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0) {
        throw InvalidOperationError("the renderer needs a current OpenGL 3.3 core context");
    }
    s_->CreateResources();
}

Renderer::~Renderer() { s_->DestroyResources(); }

const RenderStats& Renderer::Stats() const { return s_->stats; }
void Renderer::SetDebugLinesEnabled(bool enabled) { s_->debugLines = enabled; }
bool Renderer::DebugLinesEnabled() const { return s_->debugLines; }
void Renderer::Finish() const { glFinish(); }

void Renderer::Render(int framebufferWidth, int framebufferHeight, const Viewport& viewport) {
    State& s = *s_;
    ++s.frame;
    s.stats = RenderStats{};
    Camera* camera = Camera::Main();
    s.lists.Build(s.debugLines, camera ? camera->cullingMask : DrawLists::kAllLayers);
    // 1. The letterbox, then the game's viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    const Vector4 clear = camera ? camera->backgroundColor : Vector4(0.1f, 0.1f, 0.12f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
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
        glDisable(GL_CULL_FACE);
        // 4. Blended layers: shadows on the ground, translucent meshes, particles, debug lines.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        s.BuildSprites(*camera);
        const size_t shadowCount = s.lists.Shadows().size();
        // Shadows fade from a third of their radius, particles keep their colour further out.
        s.DrawSprites(viewProjection, 0, shadowCount, 0.35f);
        s.DrawMeshes(viewProjection, true);
        s.DrawSprites(viewProjection, shadowCount, s.lists.Particles().size(), 0.6f);
        s.DrawLines(viewProjection);
    }
    // 5. UI on top.
    s.DrawUi(viewport);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    s.ReleaseUnused();
}

Image Renderer::ReadPixels(const Viewport& viewport) const {
    Image image(viewport.width, viewport.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(viewport.x, viewport.y, viewport.width, viewport.height, GL_RGBA, GL_UNSIGNED_BYTE, image.Rgba().data());
    // The framebuffer's alpha is what blending left behind; a screenshot is opaque.
    for (size_t i = 3; i < image.Rgba().size(); i += 4) image.Rgba()[i] = 255;
    return image;
}

int AddDebugDrawSource(std::function<void(DebugDraw&)> draw) {
    static int nextId = 1;
    const int id = nextId++;
    RenderRegistry::Get().debugSources.push_back({id, std::move(draw)});
    return id;
}

void RemoveDebugDrawSource(int id) {
    std::erase_if(RenderRegistry::Get().debugSources, [id](const auto& s) { return s.id == id; });
}

}  // namespace engine
