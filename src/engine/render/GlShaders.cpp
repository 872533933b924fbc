// The renderer's shaders. Lighting is one directional light plus a sky/ground ambient: cheap on a
// phone and readable at small sizes.
#include "engine/render/GlShaders.h"

#include "engine/core/Errors.h"

namespace engine::gl {

// Lit per vertex: the parts are a few pixels across on a phone's screen, where light
// interpolated over a triangle looks the same as light worked out per pixel, and a value less
// to interpolate is work a software rasteriser saves on every triangle.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform samplerBuffer uInstances;  // five texels an instance: the model matrix's columns, the colour
uniform int uFirstInstance;
uniform int uVertexCount;          // of one copy of the mesh
uniform vec3 uLightDirection;      // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uUnlit;
out vec2 vUv;
out vec4 vColor;
void main() {
    int base = (uFirstInstance + gl_VertexID / uVertexCount) * 5;
    mat4 model = mat4(texelFetch(uInstances, base), texelFetch(uInstances, base + 1),
                      texelFetch(uInstances, base + 2), texelFetch(uInstances, base + 3));
    vec4 color = texelFetch(uInstances, base + 4);
    vUv = aUv;
    if (uUnlit != 0) {
        vColor = color;
    } else {
        vec3 n = normalize(mat3(model) * aNormal);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 diffuse = uLightColor * max(dot(n, uLightDirection), 0.0);
        vColor = vec4(color.rgb * (ambient + diffuse), color.a);
    }
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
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

// Six corners a quad, two triangles, for the sprites drawn from their vertex number alone.
#define PELLIMO_QUAD_CORNERS \
    "const vec2 kCorners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),\n" \
    "                                 vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));\n"

const char* const kShadowVertex = "#version 330 core\n" PELLIMO_QUAD_CORNERS R"(
uniform samplerBuffer uInstances;  // five floats a shadow: centre, radius, alpha
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vAlpha;
void main() {
    int base = gl_VertexID / 6 * 5;
    vCorner = kCorners[gl_VertexID % 6];
    vec3 centre = vec3(texelFetch(uInstances, base).r, texelFetch(uInstances, base + 1).r,
                       texelFetch(uInstances, base + 2).r);
    float radius = texelFetch(uInstances, base + 3).r;
    vAlpha = texelFetch(uInstances, base + 4).r;
    vec3 p = centre + vec3(vCorner.x, 0.0, vCorner.y) * radius;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 330 core
in vec2 vCorner;
in float vAlpha;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = vAlpha * (1.0 - smoothstep(0.35, 1.0, d));
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

const char* const kParticleVertex = "#version 330 core\n" PELLIMO_QUAD_CORNERS R"(
uniform samplerBuffer uInstances;  // two texels a particle: position and size, colour
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    int base = gl_VertexID / 6 * 2;
    vCorner = kCorners[gl_VertexID % 6];
    vec4 positionSize = texelFetch(uInstances, base);
    vColor = texelFetch(uInstances, base + 1);
    float r = positionSize.w * 0.5;
    vec3 p = positionSize.xyz + (uCameraRight * vCorner.x + uCameraUp * vCorner.y) * r;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    if (d > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.6, 1.0, d)));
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

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
// UI coordinates count v from the top of a picture; pictures are stored from the bottom.
void main() { fragColor = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor; }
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
