// The GL driver's own cost for a scene's worth of triangles, as a yardstick for BM_RenderSubmit:
// `range(0)` triangles as small turned boxes (24 vertices, 12 triangles each, spread over the
// portrait viewport like a crowd's parts) pre-merged into one vertex buffer that is already on the GPU
// (uploaded once, before timing) and drawn with one call and a one-line shader. Nothing of ours
// runs and nothing is copied per frame: what the CPU column shows is what the driver spends on
// the submitting thread. On a machine without a GPU (Mesa's software rasteriser) that is the
// vertex stage and the triangle set-up, which a GPU would do, so BM_RenderSubmit cannot come in
// below this figure there.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "OffscreenWindow.h"


namespace {

const char* const kFloorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";
const char* const kFloorFragment = R"(#version 330 core
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// The one-line program; 0 when the driver refuses it.
GLuint FloorProgram() {
    GLuint program = glCreateProgram();
    for (const auto& [type, text] : {std::pair{GL_VERTEX_SHADER, kFloorVertex},
                                     std::pair{GL_FRAGMENT_SHADER, kFloorFragment}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return program;
    glDeleteProgram(program);
    return 0;
}

// One box per part, about 6 x 10 pixels of a 540 x 960 viewport, on a grid over the screen,
// turned so that it shows three faces as a figure's closed parts do: half its triangles face
// the viewer and are set up and binned, the other half are culled as back faces. (Boxes square
// to the screen would show one face and turn eight of their twelve triangles edge-on, which the
// driver drops for nothing: a floor that low is not what any drawn figure costs.)
void BuildBoxes(int boxes, std::vector<float>& vertices, std::vector<unsigned>& indices) {
    static const int kCorner[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                      {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    const float pitch = 0.6f, yaw = 0.7f;  // radians
    const int columns = 60;
    for (int b = 0; b < boxes; ++b) {
        const float x = -0.95f + 1.9f * static_cast<float>(b % columns) / columns;
        const float y = -0.95f + 1.9f * static_cast<float>(b / columns % 60) / 60.0f;
        const unsigned base = static_cast<unsigned>(vertices.size() / 3);
        for (const auto& face : kCorner) {
            for (int corner : face) {
                float px = 0.022f * (static_cast<float>(corner & 1) - 0.5f);
                float py = 0.021f * (static_cast<float>((corner >> 1) & 1) - 0.5f);
                float pz = 0.021f * (static_cast<float>((corner >> 2) & 1) - 0.5f);
                const float ty = py * std::cos(pitch) - pz * std::sin(pitch);
                pz = py * std::sin(pitch) + pz * std::cos(pitch);
                py = ty;
                const float tx = px * std::cos(yaw) + pz * std::sin(yaw);
                pz = -px * std::sin(yaw) + pz * std::cos(yaw);
                px = tx;
                vertices.push_back(x + px);
                vertices.push_back(y + py);
                vertices.push_back(0.5f + pz);
            }
        }
        for (unsigned f = 0; f < 6; ++f) {
            for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + 4 * f + i);
        }
    }
}

void BM_RenderDriverFloor(benchmark::State& state) {
    auto window = bench::OpenOffscreenWindow(state);
    if (!window) return;
    std::vector<float> vertices;
    std::vector<unsigned> indices;
    BuildBoxes(static_cast<int>(state.range(0) / 12), vertices, indices);
    const GLuint program = FloorProgram();
    if (program == 0) {
        state.SkipWithError("the driver refused a one-line shader");
        return;
    }
    GLuint vao = 0, buffers[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glViewport(0, 0, window->DrawableWidth(), window->DrawableHeight());
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        state.PauseTiming();
        glFinish();
        window->Swap();
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}
// BM_RenderSubmit/200 draws about 39,200 triangles (45,600 with the figures' earlier parts);
// 12,000 is about its 50-human scene.
BENCHMARK(BM_RenderDriverFloor)->Arg(12000)->Arg(39200)->Arg(45600)->Unit(benchmark::kMicrosecond);

}  // namespace
