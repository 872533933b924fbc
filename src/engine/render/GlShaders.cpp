// The renderer's shaders. Lighting is one directional light plus a sky/ground ambient: cheap on a
// phone and readable at small sizes.
#include "engine/render/GlShaders.h"

#include "engine/core/Errors.h"

namespace engine::gl {

// Opaque meshes hand on two vec4s, not three: a software GL driver sets up each interpolated
// vec4 of every triangle on the submitting thread, and the figures' triangles are most of the
// frame. An opaque colour's alpha is 1, so it need not travel.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aRow0;  // the model matrix's first three rows
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vNormalU;  // normal, u
out vec4 vVColor;   // v, colour
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    vec3 normal = vec3(dot(aRow0.xyz, aNormal), dot(aRow1.xyz, aNormal), dot(aRow2.xyz, aNormal));
    vNormalU = vec4(normal, aUv.x);
    vVColor = vec4(aUv.y, aColor.rgb);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

#define PELLIMO_MESH_LIGHT \
    "uniform sampler2D uTexture;\n" \
    "uniform vec3 uLightDirection;   // towards the light\n" \
    "uniform vec3 uLightColor;\n" \
    "uniform vec3 uAmbientSky;\n" \
    "uniform vec3 uAmbientGround;\n" \
    "uniform int uUnlit;\n" \
    "out vec4 fragColor;\n" \
    "vec4 Lit(vec4 albedo, vec3 normal) {\n" \
    "    if (uUnlit != 0) return albedo;\n" \
    "    vec3 n = normalize(normal);\n" \
    "    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);\n" \
    "    vec3 diffuse = uLightColor * max(dot(n, uLightDirection), 0.0);\n" \
    "    return vec4(albedo.rgb * (ambient + diffuse), albedo.a);\n" \
    "}\n"

const char* const kMeshFragment = "#version 330 core\n" PELLIMO_MESH_LIGHT R"(
in vec4 vNormalU;
in vec4 vVColor;
void main() {
    fragColor = Lit(vec4(vVColor.yzw, 1.0) * texture(uTexture, vec2(vNormalU.w, vVColor.x)), vNormalU.xyz);
}
)";

const char* const kTranslucentMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aRow0;  // the model matrix's first three rows
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    vNormal = vec3(dot(aRow0.xyz, aNormal), dot(aRow1.xyz, aNormal), dot(aRow2.xyz, aNormal));
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kTranslucentMeshFragment = "#version 330 core\n" PELLIMO_MESH_LIGHT R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
void main() { fragColor = Lit(vColor * texture(uTexture, vUv), vNormal); }
)";

const char* const kBackgroundVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
out vec2 vUv;
void main() {
    vUv = aCorner;   // pictures are stored from the bottom row, as OpenGL addresses them
    gl_Position = vec4(aCorner * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kBackgroundFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * uTint; }
)";

// Shadows and particles: round sprites whose corners the renderer has already placed in the
// world (four vertices a sprite, corner -1..1 across it). The colour's alpha fades from
// `uInnerEdge` (a fraction of the radius) to nothing at the rim.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
uniform float uInnerEdge;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    if (d > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(uInnerEdge, 1.0, d)));
}
)";

const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The interface: texture coordinates already in the GL texture's own terms (v up), and whether
// they point into the glyph coverage page (which samples as white with the coverage as alpha)
// or into the picture texture.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;
uniform vec2 uScreenSize;
out vec4 vUvCoverage;
out vec4 vColor;
void main() {
    vUvCoverage = vec4(aUv, aCoverage, 0.0);
    vColor = aColor;
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec4 vUvCoverage;
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2D uCoverage;
out vec4 fragColor;
void main() {
    vec4 texel = vUvCoverage.z > 0.5 ? vec4(1.0, 1.0, 1.0, texture(uCoverage, vUvCoverage.xy).r)
                                     : texture(uTexture, vUvCoverage.xy);
    fragColor = texel * vColor;
}
)";

static GLuint Compile(GLenum type, const char* source, const std::string& name) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw InvalidOperationError("shader '" + name + "' does not compile: " + log);
    }
    return shader;
}

GLuint BuildProgram(const char* vertex, const char* fragment, const std::string& name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name + " vertex");
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragment, name + " fragment");
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw InvalidOperationError("shader '" + name + "' does not link: " + log);
    }
    return program;
}

}  // namespace engine::gl
