// Procedural meshes: closed shapes face outwards, sizes are what was asked, bad sizes are refused.
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/render/Mesh.h"

namespace {

using engine::MeshPtr;
using engine::Vector3;

// Every triangle's winding agrees with its vertices' normals (what the renderer's culling needs).
int MiswoundTriangles(const engine::Mesh& m) {
    int bad = 0;
    const auto& v = m.Vertices();
    const auto& idx = m.Indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // The sum is not divided by three, since only the sign of the dot product counts.
        const Vector3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
        // The cross product points out of the side from which the corners run anticlockwise. A
        // triangle without area gives zero and is counted as bad too.
        if (glm::dot(glm::cross(b - a, c - a), n) <= 0.0f) ++bad;
    }
    return bad;
}

// For shapes convex about their centre: every face points away from the centre.
int InwardTriangles(const engine::Mesh& m) {
    int bad = 0;
    const auto& v = m.Vertices();
    const auto& idx = m.Indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // The centroid serves as the outward direction, which holds only for a shape centred on
        // the origin, as all those in the test below are.
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f) <= 0.0f) ++bad;
    }
    return bad;
}

TEST(MeshTest, ClosedShapesFaceOutwardsWithTheAskedExtents) {
    // The expected bounds are half the asked size on each side of the origin. The capsule's height
    // includes its round ends: 3 gives -1.5 to 1.5, with nothing added for the radius.
    const struct {
        const char* name;
        MeshPtr mesh;
        Vector3 min, max;
    } cases[] = {
        {"box", engine::meshes::Box({2, 1, 0.5f}), {-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}},
        {"capsule", engine::meshes::Capsule(0.5f, 3.0f, 12), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"sphere", engine::meshes::Sphere(2.0f, 16), {-2, -2, -2}, {2, 2, 2}},
        {"cylinder", engine::meshes::Cylinder(1.0f, 2.0f, 16), {-1, -1, -1}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty mesh would have no bad triangles, so the two counts below mean something only
        // when there are indices.
        EXPECT_GT(c.mesh->Indices().size(), 0u);
        EXPECT_EQ(c.mesh->Indices().size() % 3, 0u);
        EXPECT_EQ(InwardTriangles(*c.mesh), 0);
        EXPECT_EQ(MiswoundTriangles(*c.mesh), 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(c.mesh->BoundsMin()[k], c.min[k], 1e-4f);
            EXPECT_NEAR(c.mesh->BoundsMax()[k], c.max[k], 1e-4f);
        }
    }
}

TEST(MeshTest, LadleBowlOpensUpwardsBelowItsRimWithTheHandleTowardsMinusZ) {
    const MeshPtr ladle = engine::meshes::Ladle(1.5f, 0.8f, 0.25f, 3.0f);
    // Only the winding is checked against the normals. The bowl is hollow, so its inner faces
    // rightly point towards the middle and InwardTriangles would count them as bad.
    EXPECT_EQ(MiswoundTriangles(*ladle), 0);
    EXPECT_NEAR(ladle->BoundsMin().y, -0.8f, 1e-4f);
    EXPECT_NEAR(ladle->BoundsMax().x, 1.5f, 1e-4f);
    EXPECT_LT(ladle->BoundsMin().z, -1.5f - 2.8f);  // the handle reaches past the rim
    EXPECT_LT(ladle->BoundsMax().z, 1.5f + 1e-4f);
    // The inside bottom faces up: some triangle at the centre of the bowl's floor has +y normals.
    bool floorFacesUp = false;
    for (const auto& v : ladle->Vertices()) {
        // The inner floor lies one wall thickness above the outer bottom: -0.8 + 0.25 = -0.55. One
        // matching vertex with an upward normal is enough, as others at the same spot may carry
        // different normals.
        if (std::abs(v.position.x) < 1e-4f && std::abs(v.position.z) < 1e-4f && std::abs(v.position.y + 0.55f) < 1e-4f) {
            floorFacesUp = floorFacesUp || v.normal.y > 0.99f;
        }
    }
    EXPECT_TRUE(floorFacesUp);
}

TEST(MeshTest, BadSizesAndIndicesAreRefusedNamingTheParameter) {
    // Turns the refusal into the parameter's name, so each case is one comparison. An exception of
    // another type is not caught here and fails the test.
    const auto param = [](auto&& make) {
        try {
            make();
        } catch (const engine::ArgumentOutOfRangeError& e) {
            return e.ParamName();
        }
        return std::string("nothing thrown");
    };
    // The two round ends alone need twice the radius, 1.0, so a height of 0.5 cannot hold them.
    EXPECT_EQ(param([] { engine::meshes::Capsule(0.5f, 0.5f); }), "height");
    EXPECT_EQ(param([] { engine::meshes::Sphere(-1.0f); }), "radius");
    EXPECT_EQ(param([] { engine::meshes::Box({1, 0, 1}); }), "size");
    // A wall of 0.6 is thicker than the bowl's depth of 0.5 and would leave no inside.
    EXPECT_EQ(param([] { engine::meshes::Ladle(1.0f, 0.5f, 0.6f); }), "wall");
    engine::MeshData bad;
    bad.vertices.resize(2);
    // Two vertices allow indices 0 and 1, so 2 points one past the end.
    bad.indices = {0, 1, 2};
    EXPECT_EQ(param([&] { engine::Mesh(bad, "bad"); }), "data");
}

}  // namespace
