// The frame's draw lists, built without any GL context: parts sharing a mesh become one batch of
// instances at their world poses, translucent ones a batch of their own, disabled ones nothing;
// shadows fade with height.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/DrawLists.h"
#include "engine/render/MeshRenderer.h"

namespace {

const engine::MeshBatch* BatchOf(const engine::DrawLists& lists, const engine::Mesh* mesh, bool translucent) {
    for (const engine::MeshBatch& b : lists.Batches()) {
        if (b.key.mesh == mesh && b.key.translucent == translucent) return &b;
    }
    return nullptr;
}

TEST(DrawListsTest, PartsSharingAMeshAreOneBatchAtTheirWorldPoses) {
    engine::Runtime runtime;
    engine::Scene& scene = runtime.ActiveScene();
    const engine::MeshPtr box = engine::meshes::Box();
    const engine::MeshPtr ball = engine::meshes::Sphere(0.5f, 8);
    const engine::Matrix4 offset = glm::translate(engine::Matrix4(1.0f), {0.0f, 0.5f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& o = scene.CreateGameObject("Box");
        o.transform.SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        o.AddComponent<engine::MeshRenderer>(box, engine::Material{{1, 0, 0, 1}, nullptr, false}).localOffset = offset;
    }
    scene.CreateGameObject("Glass").AddComponent<engine::MeshRenderer>(box, engine::Material{{1, 1, 1, 0.5f}, nullptr, false});
    scene.CreateGameObject("Ball").AddComponent<engine::MeshRenderer>(ball, engine::Material{});
    engine::GameObject& hidden = scene.CreateGameObject("Hidden");
    hidden.AddComponent<engine::MeshRenderer>(ball, engine::Material{});
    hidden.SetActive(false);

    engine::DrawLists lists;
    lists.Build(false);
    ASSERT_EQ(lists.Batches().size(), 3u);
    const engine::MeshBatch* boxes = BatchOf(lists, box.get(), false);
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->count, 3u);
    ASSERT_NE(BatchOf(lists, box.get(), true), nullptr);
    ASSERT_NE(BatchOf(lists, ball.get(), false), nullptr);
    EXPECT_EQ(BatchOf(lists, ball.get(), false)->count, 1u);  // the hidden one is not there
    EXPECT_EQ(lists.Instances().size(), 5u);
    // Each box at its object's place, lifted by the part's offset.
    std::vector<float> xs;
    for (uint32_t i = 0; i < boxes->count; ++i) {
        const engine::MeshInstance& inst = lists.Instances()[boxes->offset + i];
        EXPECT_FLOAT_EQ(inst.model[3].y, 0.5f);
        EXPECT_EQ(inst.color, engine::Vector4(1, 0, 0, 1));
        xs.push_back(inst.model[3].x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(lists.MeshTriangles(), 4 * 12 + static_cast<int64_t>(ball->Indices().size() / 3));
}

TEST(DrawListsTest, ShadowsShrinkAndFadeAsTheirObjectRisesAndVanishAboveTheFadeHeight) {
    engine::Runtime runtime;
    engine::Scene& scene = runtime.ActiveScene();
    for (float height : {0.0f, 3.0f, 7.0f}) {
        engine::GameObject& o = scene.CreateGameObject("Human");
        o.transform.SetPosition({height, height, 0.0f});
        engine::BlobShadow& s = o.AddComponent<engine::BlobShadow>();
        s.radius = 1.0f;
        s.fadeHeight = 6.0f;
    }
    engine::DrawLists lists;
    lists.Build(false);
    ASSERT_EQ(lists.Shadows().size(), 2u);  // the one 7 above the ground is gone
    const engine::ShadowInstance& ground = lists.Shadows()[0].centreRadius.x == 0.0f ? lists.Shadows()[0] : lists.Shadows()[1];
    const engine::ShadowInstance& raised = &ground == &lists.Shadows()[0] ? lists.Shadows()[1] : lists.Shadows()[0];
    EXPECT_FLOAT_EQ(ground.centreRadius.w, 1.0f);
    EXPECT_LT(raised.centreRadius.w, ground.centreRadius.w);
    EXPECT_LT(raised.alpha, ground.alpha);
    EXPECT_NEAR(raised.centreRadius.y, ground.centreRadius.y, 1e-6f);  // both lie on the ground
}

// A camera's culling mask: renderers and shadows of layers without a bit are left out, the others
// stay, whatever the layer's index (0 and 31 are the ends of the mask).
TEST(DrawListsTest, TheCullingMaskLeavesOutTheLayersItLacks) {
    engine::Runtime runtime;
    engine::Scene& scene = runtime.ActiveScene();
    const engine::MeshPtr box = engine::meshes::Box();
    for (int layer : {0, 5, 31}) {
        engine::GameObject& o = scene.CreateGameObject("Layer" + std::to_string(layer));
        o.SetLayer(layer);
        o.transform.SetPosition({static_cast<float>(layer), 0.0f, 0.0f});
        o.AddComponent<engine::MeshRenderer>(box, engine::Material{});
        o.AddComponent<engine::BlobShadow>().radius = 1.0f;
    }
    const struct {
        uint32_t mask;
        uint32_t drawn;
    } cases[] = {{engine::DrawLists::kAllLayers, 3}, {1u << 5, 1}, {(1u << 0) | (1u << 31), 2}, {0u, 0}};
    engine::DrawLists lists;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        lists.Build(false, c.mask);
        EXPECT_EQ(lists.Instances().size(), c.drawn);
        EXPECT_EQ(lists.Shadows().size(), c.drawn);
    }
    lists.Build(false, 1u << 5);
    ASSERT_EQ(lists.Instances().size(), 1u);
    EXPECT_FLOAT_EQ(lists.Instances()[0].model[3].x, 5.0f);  // the UI layer's
    EXPECT_FLOAT_EQ(lists.Shadows()[0].centreRadius.x, 5.0f);
}

}  // namespace
