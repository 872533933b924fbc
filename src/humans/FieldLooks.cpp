// Field looks: shared procedural meshes, one MeshRenderer per part.
#include "humans/FieldLooks.h"

#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "humans/HumanSkinLayout.h"

namespace pellimo {
namespace {

// A figure is about 25 pixels tall on a phone-sized screen (50 at a phone's full width): a limb
// is a pixel or two wide, the body three, the head four. Four sides per limb, five per body part
// and six round the head read the same as smooth parts there (side by side at 1080 x 1920 the
// head and body are a shade more faceted, the outline the same; three-sided limbs looked
// thinner), and keep a crowd of 200 under 40k triangles (a software GL driver shades each on
// the CPU).
constexpr float kThinPartRadius = 0.05f;  // [units] limbs are thinner
constexpr int kLimbSegments = 4;
constexpr int kBodySegments = 5;
constexpr int kHeadSegments = 6;

engine::MeshPtr InRegion(const engine::MeshPtr& mesh, std::optional<HumanPart> part) {
    if (!part) return mesh;
    engine::MeshData data{mesh->Vertices(), mesh->Indices()};
    return std::make_shared<engine::Mesh>(MapToSkinRegion(std::move(data), *part), mesh->Name());
}

// Shared by every human: the renderer instances all parts of one mesh in one call. Each part
// kind has its cell of the skin texture, so same-sized parts of different kinds are two meshes.
engine::MeshPtr CapsuleMesh(float radius, float height, std::optional<HumanPart> part) {
    static std::map<std::tuple<float, float, int>, engine::MeshPtr> cache;
    auto& mesh = cache[{radius, height, part ? static_cast<int>(*part) : -1}];
    if (!mesh) {
        const int segments = radius < kThinPartRadius ? kLimbSegments : kBodySegments;
        mesh = InRegion(engine::meshes::Capsule(radius, std::max(height, 2.0f * radius), segments), part);
    }
    return mesh;
}

engine::MeshPtr SphereMesh(float radius, int segments, std::optional<HumanPart> part = std::nullopt) {
    static std::map<std::tuple<float, int, int>, engine::MeshPtr> cache;
    auto& mesh = cache[{radius, segments, part ? static_cast<int>(*part) : -1}];
    if (!mesh) mesh = InRegion(engine::meshes::Sphere(radius, segments), part);
    return mesh;
}

engine::MeshPtr UnitBox() {
    static engine::MeshPtr box = engine::meshes::Box(engine::Vector3(1.0f));
    return box;
}

engine::MeshPtr UnitDisc() {
    static engine::MeshPtr disc = engine::meshes::Cylinder(0.5f, 1.0f, 32);
    return disc;
}

engine::Matrix4 At(const engine::Vector3& offset) { return glm::translate(engine::Matrix4(1.0f), offset); }

engine::Material SkinLook(const HumanSkinMaterial& skin) { return engine::Material{skin.color, skin.texture, false}; }

void DressBones(engine::GameObject& object, const HumanSkinMaterial& skin) {
    for (engine::Transform* child : object.transform.Children()) {
        engine::GameObject& bone = child->gameObject();
        engine::MeshPtr mesh;
        engine::Vector3 center(0.0f);
        const std::optional<HumanPart> part = HumanPartOfBone(bone.Name());
        if (auto* capsule = bone.GetComponent<engine::CapsuleCollider>()) {
            mesh = CapsuleMesh(capsule->Radius(), capsule->Height(), part);
            center = capsule->Center();
        } else if (auto* sphere = bone.GetComponent<engine::SphereCollider>()) {
            mesh = SphereMesh(sphere->Radius(), kHeadSegments, part);
            center = sphere->Center();
        }
        if (mesh && !bone.GetComponent<engine::MeshRenderer>()) {
            bone.AddComponent<engine::MeshRenderer>(mesh, SkinLook(skin)).localOffset = At(center);
        }
        DressBones(bone, skin);
    }
}

}  // namespace

void DressHuman(engine::GameObject& human, const HumanSkinMaterial& skin) {
    DressBones(human, skin);
    // The shadow follows the main body (the first bone with a body): the root stays where the
    // animation left it while the human rides or tumbles as a ragdoll.
    engine::GameObject* shadowed = &human;
    for (engine::Transform* child : human.transform.Children()) {
        if (child->gameObject().GetComponent<engine::Rigidbody>()) {
            shadowed = &child->gameObject();
            break;
        }
    }
    if (!shadowed->GetComponent<engine::BlobShadow>()) shadowed->AddComponent<engine::BlobShadow>().radius = 0.3f;
}

void SetHumanSkin(engine::GameObject& human, const HumanSkinMaterial& skin) {
    for (engine::MeshRenderer* part : human.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        part->material = SkinLook(skin);
    }
}

void DressExit(engine::GameObject& exit, float radius, bool isTarget) {
    const engine::Vector4 color = isTarget ? engine::Vector4(1.0f, 0.92f, 0.2f, 1.0f) : engine::Vector4(0.15f, 0.85f, 0.95f, 1.0f);
    engine::GameObject& look = exit.CreateChild("Look");
    look.AddComponent<engine::MeshRenderer>(SphereMesh(0.5f, 12), engine::Material{{color.r, color.g, color.b, 0.35f}, nullptr, true})
        .localOffset = glm::scale(engine::Matrix4(1.0f), engine::Vector3(2.0f * radius));
    engine::GameObject& pad = exit.CreateChild("Pad");
    pad.AddComponent<engine::MeshRenderer>(UnitDisc(), engine::Material{color, nullptr, true}).localOffset =
        glm::scale(At({0.0f, -radius + 0.02f, 0.0f}), engine::Vector3(2.0f * radius, 0.03f, 2.0f * radius));
}

void DressObstacle(engine::GameObject& body, const engine::Vector3& size, bool deadly) {
    const engine::Vector4 color = deadly ? engine::Vector4(0.9f, 0.12f, 0.1f, 1.0f) : engine::Vector4(0.55f, 0.55f, 0.6f, 1.0f);
    body.AddComponent<engine::MeshRenderer>(UnitBox(), engine::Material{color, nullptr, false}).localOffset =
        glm::scale(engine::Matrix4(1.0f), size);
}

}  // namespace pellimo
