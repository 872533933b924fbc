// The field's looks: every human part is drawn in the human's skin and follows its bone; exits,
// targets and obstacles carry their look.
#include <gtest/gtest.h>

#include "HumanTestKit.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "humans/ExitController.h"
#include "humans/FieldLooks.h"

namespace pellimo::testing {
namespace {

// Counts colliders on the human's descendants, inactive ones included, and leaves out those on an
// object bearing the human's own name, such as the root. It counts colliders, not objects, so a
// bone with two would add 2.
size_t BonesWithColliders(const engine::GameObject& human) {
    size_t n = 0;
    for (auto* c : human.GetComponentsInChildren<engine::Collider>(true)) n += c->gameObject().Name() != human.Name();
    return n;
}

TEST(FieldLooksTest, HumansAreDressedPartByPartAndASkinChangeRecoloursCommonHumansOnly) {
    auto wave = MakeWave({{-1.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 5.0f}});
    // Set before the scenario is built, since the humans are created from the wave.
    wave->humans[1].isGold = true;
    FieldScenario field({MakeFieldContent(), OneLevel(wave)});
    std::vector<HumanController*> humans = field.Humans();
    ASSERT_EQ(humans.size(), 2u);
    for (HumanController* h : humans) {
        auto parts = h->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
        // One drawn part per bone collider: a bone left undressed, or a part added without a
        // collider, breaks the equality.
        EXPECT_EQ(parts.size(), BonesWithColliders(h->gameObject()));
        for (auto* part : parts) EXPECT_EQ(part->material.color, h->meshRenderer.color);
    }
    // Parts of all humans share their meshes, so a crowd is drawn instanced.
    auto a = humans[0]->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
    auto b = humans[1]->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
    EXPECT_EQ(a.front()->mesh, b.front()->mesh);

    const engine::Vector4 red{1.0f, 0.0f, 0.0f, 1.0f};
    field.Manager().OnHumanSkinLoaded({"HumanSkin_RED", red});
    // The order in which the field lists its humans is not relied on; IsGold() tells which of the
    // two is which.
    HumanController* common = humans[0]->IsGold() ? humans[1] : humans[0];
    HumanController* gold = humans[0]->IsGold() ? humans[0] : humans[1];
    EXPECT_EQ(common->gameObject().GetComponentInChildren<engine::MeshRenderer>(true)->material.color, red);
    EXPECT_NE(gold->gameObject().GetComponentInChildren<engine::MeshRenderer>(true)->material.color, red);
}

TEST(FieldLooksTest, AHumansShadowFollowsItsMainBodyNotTheRoot) {
    FieldScenario field({MakeFieldContent(), OneLevel(MakeWave({{0.0f, 0.0f, 5.0f}}))});
    ASSERT_EQ(field.Humans().size(), 1u);
    HumanController& human = *field.Humans()[0];
    auto shadows = human.gameObject().GetComponentsInChildren<engine::BlobShadow>(true);
    ASSERT_EQ(shadows.size(), 1u);
    // A ragdoll's bodies move away from the root (riding, tumbling): the shadow goes with them.
    human.rbs[0]->transform().SetPosition({3.0f, 0.2f, 9.0f});
    EXPECT_EQ(shadows[0]->transform().Position(), human.rbs[0]->transform().Position());
    // A shadow on the root object would stay behind when the bodies move away from it.
    EXPECT_NE(&shadows[0]->gameObject(), &human.gameObject());
}

TEST(FieldLooksTest, ExitsAndObstaclesCarryTheirLook) {
    engine::Runtime runtime;
    engine::GameObject& exit = runtime.ActiveScene().CreateGameObject("Exit");
    // The two calls differ only in the last argument, which selects the target's look, so the
    // colour difference checked below comes from it alone.
    DressExit(exit, 1.5f, false);
    engine::GameObject& target = runtime.ActiveScene().CreateGameObject("Target");
    DressExit(target, 1.5f, true);
    EXPECT_EQ(exit.GetComponentsInChildren<engine::MeshRenderer>().size(), 2u);
    EXPECT_NE(exit.GetComponentInChildren<engine::MeshRenderer>()->material.color,
              target.GetComponentInChildren<engine::MeshRenderer>()->material.color);
    engine::GameObject& crate = runtime.ActiveScene().CreateGameObject("Crate");
    engine::GameObject& saw = runtime.ActiveScene().CreateGameObject("Saw");
    // Both get the same size, so again only the flag can account for the different colours.
    DressObstacle(crate, {1, 1, 1}, false);
    DressObstacle(saw, {1, 1, 1}, true);
    EXPECT_NE(crate.GetComponent<engine::MeshRenderer>()->material.color, saw.GetComponent<engine::MeshRenderer>()->material.color);
}

// Targets are ExitControllers too, so the search below finds one exit and one target and the quiet
// check covers both kinds.
TEST(FieldLooksTest, ExitAndTargetBurstsStayQuietUntilAHumanVanishesIntoThem) {
    auto wave = MakeWave({{0.0f, 0.0f, 5.0f}});
    wave->exits.push_back({{-4.0f, 0.0f, 14.0f}});
    wave->targets.push_back({{4.0f, 0.0f, 1.0f}});
    FieldScenario field(FieldSetup(wave));
    // Twenty frames give a burst that started by itself time to emit, which a check straight after
    // building could miss.
    field.Frames(20);
    const auto exits = field.Runtime().ActiveScene().FindObjectsOfType<ExitController>();
    ASSERT_EQ(exits.size(), 2u);
    for (ExitController* exit : exits) {
        EXPECT_EQ(exit->humanBurstParticleSystem.Get()->ParticleCount(), 0) << exit->gameObject().Name();
    }
    // The effect is called directly instead of steering a human into the exit. The particles are
    // counted with no frame in between, so the burst has to emit within the call.
    exits[0]->PlayHumanDestructionEffect(exits[0]->transform().Position());
    EXPECT_GT(exits[0]->humanBurstParticleSystem.Get()->ParticleCount(), 0);
}

}  // namespace
}  // namespace pellimo::testing
