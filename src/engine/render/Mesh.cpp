// Mesh storage and the procedural shapes. Round shapes are lathes: a profile of (radius, height)
// points turned about the y axis.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Errors.h"

namespace engine {

// Builds triangle meshes in two stages: the shape functions fill a MeshData, then a Mesh takes it
// over, checks its indices and records its bounds. AddTriangle lets the vertex normals decide
// which way a triangle faces, so builders may give corners in either order but must store the
// vertices with their normals first. Append copies triangles as they are already wound. The
// functions returning a MeshPtr check their arguments before building; Lathe, AddArc, Disc and
// BoxData rely on their callers for that.
void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vector3& pa = vertices[a].position;
    const Vector3& pb = vertices[b].position;
    const Vector3& pc = vertices[c].position;
    const Vector3 face = glm::cross(pb - pa, pc - pa);
    // The cross product's length is twice the area, so this drops triangles with almost none, such
    // as those at a lathe's poles. The limit is absolute: a right triangle with legs of 0.0003
    // gives 8.1e-15 and is dropped.
    if (glm::dot(face, face) < 1e-14f) return;
    const Vector3 wanted = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    // Winds the corners counter-clockwise as seen from the side the normals point to.
    if (glm::dot(face, wanted) >= 0.0f) {
        indices.insert(indices.end(), {a, b, c});
    } else {
        indices.insert(indices.end(), {a, c, b});
    }
}

// `other` must be a different object, since vertices are added while it is being read. `transform`
// must be invertible and must not mirror: the index order is copied unchanged, so a mirrored
// part's winding would disagree with its normals.
void MeshData::Append(const MeshData& other, const Matrix4& transform) {
    const auto base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (MeshVertex v : other.vertices) {
        v.position = Vector3(transform * Vector4(v.position, 1.0f));
        v.normal = glm::normalize(turn * v.normal);
        vertices.push_back(v);
    }
    // The copied indices counted from 0 in `other`; `base` shifts them to where its vertices now
    // start.
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

static uint64_t NextMeshId() {
    // Atomic, so meshes made on different threads still get distinct ids. Counting starts at 1, so
    // no mesh gets 0.
    static std::atomic<uint64_t> next{1};
    return next++;
}

Mesh::Mesh(MeshData data, std::string name) : data_(std::move(data)), name_(std::move(name)), id_(NextMeshId()) {
    // AddTriangle and Append do not check indices against the final vertex list, so this is where
    // a bad one is caught.
    for (uint32_t i : data_.indices) {
        if (i >= data_.vertices.size()) {
            throw ArgumentOutOfRangeError("data", "mesh '" + name_ + "' has an index past its vertices");
        }
    }
    // Starts from a real vertex: starting from zero would stretch the bounds of a mesh that lies
    // away from the origin. An empty mesh keeps the members' initial values.
    if (!data_.vertices.empty()) min_ = max_ = data_.vertices.front().position;
    for (const MeshVertex& v : data_.vertices) {
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
}

namespace meshes {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct ProfilePoint {
    float radius;
    float y;
};

// Turns the profile about y. Normals are perpendicular to the profile, on the side that is to the
// right of its direction of travel (outwards for a profile going up the outside of a shape).
MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    MeshData m;
    const size_t n = profile.size();
    for (size_t i = 0; i < n; ++i) {
        // The end points have one neighbour, so they stand in for the missing one. The profile
        // needs at least two points, and `prev` and `next` must differ in position, or the normal
        // is a division by zero.
        const ProfilePoint& prev = profile[i == 0 ? 0 : i - 1];
        const ProfilePoint& next = profile[i + 1 < n ? i + 1 : n - 1];
        Vector2 tangent(next.radius - prev.radius, next.y - prev.y);
        // For a cylinder's side the tangent is (0, height), which gives (1, 0), straight out from
        // the axis.
        Vector2 normal2 = glm::normalize(Vector2(tangent.y, -tangent.x));
        // Runs to `segments` inclusive: the last column repeats the first one's position but has u
        // = 1, so the texture does not run backwards across the closing strip.
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(angle);
            const float sn = std::sin(angle);
            MeshVertex v;
            v.position = {profile[i].radius * c, profile[i].y, profile[i].radius * sn};
            v.normal = glm::normalize(Vector3(normal2.x * c, normal2.y, normal2.x * sn));
            v.uv = {static_cast<float>(s) / static_cast<float>(segments),
                    static_cast<float>(i) / static_cast<float>(n - 1)};
            m.vertices.push_back(v);
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < n; ++i) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // a and b are neighbours on one ring, c and d the same columns on the next. Where a
            // ring has shrunk to a pole, two of the four coincide, and AddTriangle drops the empty
            // half of the quad.
            const uint32_t a = i * row + s;
            const uint32_t b = a + 1;
            const uint32_t c = a + row;
            const uint32_t d = c + 1;
            m.AddTriangle(a, b, d);
            m.AddTriangle(a, d, c);
        }
    }
    return m;
}

// Quarter circle from the pole (angle 0 at the bottom pole) to the equator, or on to the top.
void AddArc(std::vector<ProfilePoint>& p, float radius, float centreY, float fromAngle, float toAngle, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
        // Angle 0 gives (0, centreY - radius), half pi gives (radius, centreY) and pi gives (0,
        // centreY + radius). Both ends are included, so `steps` makes steps + 1 points.
        p.push_back({radius * std::sin(a), centreY - radius * std::cos(a)});
    }
}

// A flat disc facing `up` (+1) or down (-1) at height y.
MeshData Disc(float radius, float y, float up, int segments) {
    MeshData m;
    m.vertices.push_back({{0.0f, y, 0.0f}, {0.0f, up, 0.0f}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              {0.0f, up, 0.0f},
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    // A fan around vertex 0. The same order serves discs facing up and down, because AddTriangle
    // turns each triangle to match `up`.
    for (uint32_t s = 1; s <= static_cast<uint32_t>(segments); ++s) m.AddTriangle(0, s, s + 1);
    return m;
}

void Require(bool ok, const char* param, const std::string& message) {
    if (!ok) throw ArgumentOutOfRangeError(param, message);
}

}  // namespace

MeshData BoxData(const Vector3& size) {
    MeshData m;
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // `u` must not be parallel to `n`, or the cross product is zero and the face collapses;
        // hence the x axis for the top and bottom.
        const Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 v = glm::cross(n, u);
        // Four new vertices a face, 24 in all, because a corner shared by three faces needs three
        // normals.
        const auto base = static_cast<uint32_t>(m.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            MeshVertex vert;
            // A corner of the cube from -1 to 1, scaled per axis. For size (2, 4, 6), the +x
            // face's first corner is (1, -1, -1) * (1, 2, 3) = (1, -2, -3).
            vert.position = (n + u * c[0] + v * c[1]) * h;
            vert.normal = n;
            vert.uv = {0.5f + 0.5f * c[0], 0.5f + 0.5f * c[1]};
            m.vertices.push_back(vert);
        }
        m.AddTriangle(base, base + 1, base + 2);
        m.AddTriangle(base, base + 2, base + 3);
    }
    return m;
}

MeshPtr Box(const Vector3& size) {
    Require(size.x > 0 && size.y > 0 && size.z > 0, "size", "a box needs positive extents");
    return std::make_shared<Mesh>(BoxData(size), "Box");
}

MeshPtr Capsule(float radius, float height, int segments) {
    Require(radius > 0, "radius", "a capsule needs a positive radius");
    Require(height >= 2.0f * radius, "height", "a capsule is at least as long as its two caps");
    Require(segments >= 3, "segments", "a round mesh needs at least 3 segments");
    // Distance from the middle to each cap's centre. Radius 0.5 and height 2 give 0.5, so the caps
    // span -1 to -0.5 and 0.5 to 1. The strip between the two arcs forms the straight wall; at
    // height = 2 * radius it has no area and is dropped.
    const float half = height * 0.5f - radius;
    const int arc = std::max(1, segments / 4);
    std::vector<ProfilePoint> p;
    AddArc(p, radius, -half, 0.0f, kPi * 0.5f, arc);
    AddArc(p, radius, half, kPi * 0.5f, kPi, arc);
    return std::make_shared<Mesh>(Lathe(p, segments), "Capsule");
}

MeshPtr Sphere(float radius, int segments) {
    Require(radius > 0, "radius", "a sphere needs a positive radius");
    Require(segments >= 3, "segments", "a round mesh needs at least 3 segments");
    std::vector<ProfilePoint> p;
    // At least two steps: a single one would leave only the two poles, with no surface between
    // them.
    AddArc(p, radius, 0.0f, 0.0f, kPi, std::max(2, segments / 2));
    return std::make_shared<Mesh>(Lathe(p, segments), "Sphere");
}

MeshPtr Cylinder(float radius, float height, int segments) {
    Require(radius > 0 && height > 0, "radius", "a cylinder needs a positive radius and height");
    Require(segments >= 3, "segments", "a round mesh needs at least 3 segments");
    const float h = height * 0.5f;
    // Two rings at each end give the side its own normals, sharp against the caps.
    MeshData m = Lathe({{radius, -h}, {radius, h}}, segments);
    // The identity transform leaves the disc where it is; Append serves only to renumber its
    // indices. The same segment count makes its rim meet the side's ring.
    m.Append(Disc(radius, h, 1.0f, segments), Matrix4(1.0f));
    m.Append(Disc(radius, -h, -1.0f, segments), Matrix4(1.0f));
    return std::make_shared<Mesh>(std::move(m), "Cylinder");
}

MeshPtr Plane(float width, float depth) {
    Require(width > 0 && depth > 0, "width", "a plane needs a positive width and depth");
    MeshData m;
    const float x = width * 0.5f;
    const float z = depth * 0.5f;
    m.vertices = {{{-x, 0, -z}, {0, 1, 0}, {0, 0}},
                  {{x, 0, -z}, {0, 1, 0}, {1, 0}},
                  {{x, 0, z}, {0, 1, 0}, {1, 1}},
                  {{-x, 0, z}, {0, 1, 0}, {0, 1}}};
    // The normals point up while this order faces down, so AddTriangle stores 0, 2, 1.
    m.AddTriangle(0, 1, 2);
    m.AddTriangle(0, 2, 3);
    return std::make_shared<Mesh>(std::move(m), "Plane");
}

MeshPtr Ladle(float bowlRadius, float bowlDepth, float wall, float handleLength) {
    Require(bowlRadius > 0 && bowlDepth > 0, "bowlRadius", "a ladle needs a positive bowl size");
    Require(wall > 0 && wall < bowlRadius && wall < bowlDepth, "wall", "the wall must be thinner than the bowl");
    Require(handleLength > 0, "handleLength", "a ladle needs a handle");
    constexpr int kSegments = 24;
    constexpr int kSteps = 6;
    // Outside: from the bottom up to the rim, an ellipse quarter; the rim top; inside down again.
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / kSteps;
        p.push_back({bowlRadius * std::sin(a), -bowlDepth * std::cos(a)});
    }
    const float innerR = bowlRadius - wall;
    const float innerD = bowlDepth - wall;
    // Going back from the rim to the axis reverses the direction of travel, so Lathe's normals
    // here point into the bowl. The step from the outer rim point to the first inner one makes the
    // flat rim.
    for (int i = kSteps; i >= 0; --i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / kSteps;
        p.push_back({innerR * std::sin(a), -innerD * std::cos(a)});
    }
    MeshData m = Lathe(p, kSegments);
    // With a bowl radius of 0.1 and a wall of 0.005 this picks 0.022 over 0.008.
    const float handleWidth = std::max(wall * 1.6f, bowlRadius * 0.22f);
    // Read from right to left: the box is shifted so that one end lies at the origin, tilted about
    // that end, then moved to the rim. Tilting before the shift would move the joint off the rim.
    // A handle of length 1 rises about 0.26 at its far end.
    const Matrix4 handle = glm::rotate(glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.0f, -bowlRadius)),
                                       glm::radians(15.0f), Vector3(1, 0, 0)) *
                           glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.0f, -handleLength * 0.5f));
    m.Append(BoxData({handleWidth, wall, handleLength}), handle);
    return std::make_shared<Mesh>(std::move(m), "Ladle");
}

}  // namespace meshes
}  // namespace engine
