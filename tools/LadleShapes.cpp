// The ladle shapes' meshes.
#include "LadleShapes.h"

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "ladle/LadleBuilder.h"

namespace pellimo::tools {
namespace {

using engine::Matrix4;
using engine::MeshData;
using engine::Vector3;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kEdge = LadleRig::kInsideHalf + LadleRig::kWall;  // outer half width of the bowl
constexpr float kTop = LadleRig::kWallTop;

MeshData FromMesh(const engine::MeshPtr& mesh) { return {mesh->Vertices(), mesh->Indices()}; }

// A cone along +y from its base circle (radius r) to its tip (height h), with a base cap.
MeshData Cone(float r, float h, int segments = 12) {
    MeshData m;
    const float slope = std::atan2(r, h);
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * s / segments;
        const Vector3 out(std::cos(a), 0.0f, std::sin(a));
        const Vector3 n = glm::normalize(out * std::cos(slope) + Vector3(0, std::sin(slope), 0));
        m.vertices.push_back({out * r, n, {static_cast<float>(s) / segments, 0.0f}});
        m.vertices.push_back({{0.0f, h, 0.0f}, n, {static_cast<float>(s) / segments, 1.0f}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) m.AddTriangle(2 * s, 2 * s + 1, 2 * s + 2);
    const auto center = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * s / segments;
        m.vertices.push_back({{std::cos(a) * r, 0, std::sin(a) * r}, {0, -1, 0}, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) m.AddTriangle(center, center + 1 + s, center + 2 + s);
    return m;
}

Matrix4 At(Vector3 p) { return glm::translate(Matrix4(1.0f), p); }
Matrix4 Tilt(Vector3 p, float aboutZ, float aboutX = 0.0f) {
    return glm::rotate(glm::rotate(At(p), glm::radians(aboutZ), Vector3(0, 0, 1)), glm::radians(aboutX), Vector3(1, 0, 0));
}

// Left and right copies of a part placed at x = +/-x.
void Pair(MeshData& m, const MeshData& part, float x, float y, float z, float outwardTilt = 0.0f, float tiltX = 0.0f) {
    m.Append(part, Tilt({-x, y, z}, outwardTilt, tiltX));
    m.Append(part, Tilt({x, y, z}, -outwardTilt, tiltX));
}

// Texture coordinates from the position, on the plane the surface faces most (x-z for floors and
// tops, z-y for the side walls, x-y for the front and back): a skin's pattern keeps one size
// everywhere, a tile per kPatternTile units, instead of stretching across each part's faces.
constexpr float kPatternTile = 2.0f;

void ProjectPattern(MeshData& m) {
    for (engine::MeshVertex& v : m.vertices) {
        const Vector3 n = glm::abs(v.normal);
        const Vector3 p = v.position / kPatternTile;
        if (n.y >= n.x && n.y >= n.z) v.uv = {p.x, p.z};
        else if (n.x >= n.z) v.uv = {p.z, p.y};
        else v.uv = {p.x, p.y};
    }
}

}  // namespace

engine::MeshData LadleShapeMesh(LadleShape shape) {
    MeshData m = FromMesh(BuildLadleMesh());
    const float backZ = -(LadleRig::kInsideHalf + LadleRig::kWall * 0.5f);
    const float frontZ = LadleRig::kInsideHalf + LadleRig::kWall * 0.5f;
    const float handleEnd = -(kEdge + 2.5f);
    switch (shape) {
    case LadleShape::DEFAULT: break;
    case LadleShape::BEAR: Pair(m, FromMesh(engine::meshes::Sphere(0.7f, 12)), kEdge - 0.45f, kTop + 0.35f, backZ); break;
    case LadleShape::HANDS: {
        MeshData hand = engine::meshes::BoxData({0.8f, 0.28f, 0.8f});
        for (int f = 0; f < 4; ++f) hand.Append(engine::meshes::BoxData({0.14f, 0.18f, 0.5f}), At({-0.3f + f * 0.2f, 0.0f, 0.6f}));
        Pair(m, hand, kEdge - 0.05f, kTop + 0.14f, 0.0f);
        break;
    }
    case LadleShape::HORNS: Pair(m, Cone(0.35f, 1.8f), kEdge - 0.3f, kTop, backZ, 25.0f, -15.0f); break;
    case LadleShape::HORSE_SHOE: {
        // A raised U round the back and sides, with nail studs.
        m.Append(engine::meshes::BoxData({2 * kEdge + 0.5f, 0.45f, 0.5f}), At({0, kTop + 0.22f, backZ}));
        for (float x : {-kEdge, kEdge}) m.Append(engine::meshes::BoxData({0.5f, 0.45f, 2 * kEdge}), At({x, kTop + 0.22f, 0.0f}));
        for (int i = 0; i < 3; ++i) {
            const float z = -1.0f + i * 1.0f;
            for (float x : {-kEdge, kEdge}) m.Append(FromMesh(engine::meshes::Sphere(0.13f, 6)), At({x, kTop + 0.46f, z}));
        }
        break;
    }
    case LadleShape::JAW: {
        // Teeth along the top of the side walls and the back wall, the mouth left open: runners come
        // in under no tooth. Two fangs at the front corners.
        const float wallX = LadleRig::kInsideHalf + LadleRig::kWall * 0.5f;
        for (int i = 0; i < 5; ++i) {
            const float along = -1.2f + i * 0.6f;
            for (float x : {-wallX, wallX}) m.Append(Cone(0.17f, 0.55f, 6), At({x, kTop, along}));
            m.Append(Cone(0.17f, 0.55f, 6), At({along, kTop, backZ}));
        }
        for (float x : {-wallX, wallX}) m.Append(Cone(0.22f, 0.9f, 6), At({x, kTop, frontZ}));
        break;
    }
    case LadleShape::PIG: {
        Pair(m, Cone(0.5f, 0.9f, 4), kEdge - 0.5f, kTop, backZ, 20.0f, 10.0f);
        MeshData snout = FromMesh(engine::meshes::Cylinder(0.6f, 0.3f, 16));
        m.Append(snout, glm::rotate(At({0, 0.5f, handleEnd - 0.1f}), glm::radians(90.0f), Vector3(1, 0, 0)));
        break;
    }
    case LadleShape::FOX: {
        Pair(m, Cone(0.45f, 1.5f, 4), kEdge - 0.45f, kTop, backZ, 12.0f);
        m.Append(FromMesh(engine::meshes::Capsule(0.35f, 1.6f, 10)),
                 glm::rotate(At({0, 0.7f, handleEnd - 0.4f}), glm::radians(70.0f), Vector3(1, 0, 0)));
        break;
    }
    case LadleShape::CLAW:
        // A pincer at each front corner, reaching forward and in, closing over the mouth above the
        // runners coming in; a shorter talon beside each.
        for (float side : {-1.0f, 1.0f}) {
            const Matrix4 corner = At({side * (kEdge - 0.1f), kTop + 0.05f, frontZ});
            const Matrix4 inward = glm::rotate(corner, glm::radians(-side * 30.0f), Vector3(0, 1, 0));
            m.Append(Cone(0.32f, 1.7f, 10), glm::rotate(inward, glm::radians(78.0f), Vector3(1, 0, 0)));
            const Matrix4 ahead = glm::rotate(corner, glm::radians(-side * 5.0f), Vector3(0, 1, 0));
            m.Append(Cone(0.2f, 0.9f, 8), glm::rotate(ahead, glm::radians(75.0f), Vector3(1, 0, 0)));
        }
        break;
    }
    ProjectPattern(m);
    return m;
}

}  // namespace pellimo::tools
