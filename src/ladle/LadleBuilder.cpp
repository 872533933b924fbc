// Building the ladle's rig. Sizes follow measurements of this catch in Bullet: walls of 0.25 hold
// riders at 8 units/s with two substeps; a lip across the mouth keeps them in when the ladle stops.
#include "ladle/LadleBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Placeholders.h"
#include "game/Tags.h"

namespace pellimo {
namespace {

using engine::Vector3;

struct Part {
    const char* name;
    Vector3 center;
    Vector3 size;
};

constexpr float kIn = LadleRig::kInsideHalf;
constexpr float kW = LadleRig::kWall;
constexpr float kBottom = LadleRig::kFloorTop - LadleRig::kWall;
constexpr float kWallHeight = LadleRig::kWallTop - kBottom;
constexpr float kWallY = kBottom + kWallHeight * 0.5f;
constexpr float kLipHeight = LadleRig::kLipTop - kBottom;
constexpr float kMouthZ = kIn + kW * 0.5f;

// The solid body, tagged "Player".
const Part kBody[] = {
    {"Floor", {0.0f, LadleRig::kFloorTop - kW * 0.5f, 0.0f}, {2 * (kIn + kW), kW, 2 * (kIn + kW)}},
    {"WallLeft", {-(kIn + kW * 0.5f), kWallY, 0.0f}, {kW, kWallHeight, 2 * (kIn + kW)}},
    {"WallRight", {kIn + kW * 0.5f, kWallY, 0.0f}, {kW, kWallHeight, 2 * (kIn + kW)}},
    {"WallBack", {0.0f, kWallY, -kMouthZ}, {2 * kIn, kWallHeight, kW}},
    {"Lip", {0.0f, kBottom + kLipHeight * 0.5f, kMouthZ}, {2 * kIn, kLipHeight, kW}},
    {"Handle", {0.0f, 0.5f, -(kIn + kW + 1.25f)}, {0.4f, 0.15f, 2.5f}},
};
// The mouth above the lip, up to the walls' top: a wall when full, a trigger otherwise (deeper,
// so that a runner brushing the mouth is seen).
const Part kMouthSolid = {
    "BlockCatchZoneSolid", {0.0f, kWallY, kMouthZ}, {2 * kIn, kWallHeight, kW}};
const Part kMouthTrigger = {
    "BlockCatchZone", {0.0f, kWallY, kMouthZ}, {2 * kIn, kWallHeight, 2 * kW}};
const Part kDoor = {"Door", {0.0f, kWallY, kMouthZ}, {2 * kIn, kWallHeight, kW}};
// Inside the bowl: 0.2 in from the side walls, 0.1 from the back and the mouth, floor to wall top.
const Part kCatchZone = {
    "CatchZone",
    {0.0f, (LadleRig::kFloorTop + LadleRig::kWallTop) * 0.5f, 0.0f},
    {2 * (kIn - 0.2f), LadleRig::kWallTop - LadleRig::kFloorTop, 2 * (kIn - 0.1f)}};
// Around the bowl: a rider whose body leaves it has fallen out.
const Part kBufferZone = {
    "CatchBufferZone", {0.0f, 0.9f, 0.0f}, {2 * kIn + 1.5f, 2.4f, 2 * kIn + 1.5f}};

int LayerOr(const char* name) {
    const int layer = engine::Layers::NameToLayer(name);
    return layer >= 0 ? layer : 0;
}

engine::BoxCollider& AddBox(engine::GameObject& parent, const Part& part, const char* tag,
                            int layer, bool trigger) {
    engine::GameObject& o = parent.CreateChild(part.name);
    o.SetTag(tag);
    o.SetLayer(layer);
    o.transform.SetLocalPosition(part.center);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(part.size);
    box.SetIsTrigger(trigger);
    box.SetFriction(LadleRig::kFriction);
    box.SetRestitution(0.0f);
    return box;
}

}  // namespace

engine::MeshPtr BuildLadleMesh() {
    engine::MeshData data;
    for (const Part& p : kBody) {
        data.Append(engine::meshes::BoxData(p.size),
                    glm::translate(engine::Matrix4(1.0f), p.center));
    }
    return std::make_shared<engine::Mesh>(std::move(data), "LadlePlaceholder");
}

Ladle& BuildLadle(engine::Scene& scene, LadleSetup setup) {
    engine::GameObject& root = scene.CreateGameObject("Ladle");
    root.SetTag(Tags::PLAYER);
    const int body = LayerOr(kLadleLayer);
    const int zone = LayerOr(kLadleZoneLayer);
    const int buffer = LayerOr(kLadleBufferLayer);
    root.SetLayer(body);
    if (setup.ladleConfig && setup.ladleConfig->DefaultLadlePositionConfig) {
        const LadlePositionConfig& pose = *setup.ladleConfig->DefaultLadlePositionConfig;
        root.transform.SetPosition(pose.position);
        root.transform.SetRotation(engine::EulerDegrees(pose.rotation));
    }

    LadleParts& parts = setup.parts;
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetMass(LadleRig::kMass);
    rb.SetUseGravity(false);
    using C = engine::RigidbodyConstraints;
    rb.SetConstraints(C::FREEZE_POSITION_Y | C::FREEZE_ROTATION_X | C::FREEZE_ROTATION_Z);
    parts.rb = &rb;

    for (const Part& p : kBody)
        parts.colliders.push_back(&AddBox(root, p, Tags::PLAYER, body, false));
    parts.colliders.push_back(&AddBox(root, kCatchZone, Tags::CATCH_ZONE, zone, true));
    parts.colliders.push_back(&AddBox(root, kBufferZone, Tags::CATCH_BUFFER_ZONE, buffer, true));
    parts.blockCatchZone = &AddBox(root, kMouthTrigger, Tags::BLOCK_CATCH_ZONE, zone, true);
    parts.blockCatchZoneSolid = &AddBox(root, kMouthSolid, Tags::BLOCK_CATCH_ZONE, body, false);
    parts.blockCatchZoneSolid->SetEnabled(false);
    engine::BoxCollider& door = AddBox(root, kDoor, Tags::PLAYER, body, false);
    parts.door = &door.gameObject();
    parts.door->SetActive(false);

    root.CreateChild("Holder");

    engine::GameObject& burst = root.CreateChild("BonusBurst");
    burst.transform.SetLocalPosition({0.0f, LadleRig::kWallTop, 0.0f});
    burst.SetActive(false);  // set up before it wakes: it plays only when a bonus level begins
    auto& particles = burst.AddComponent<engine::ParticleSystem>();
    particles.main.loop = false;
    particles.main.playOnAwake = false;
    particles.main.duration = 1.0f;
    particles.main.startLifetime = engine::MinMaxFloat::Range(0.6f, 1.2f);
    particles.main.startSpeed = engine::MinMaxFloat::Range(3.0f, 6.0f);
    particles.main.startSize = engine::MinMaxFloat::Range(0.2f, 0.4f);
    particles.main.startColor = engine::placeholder::colors::kGold;
    particles.main.gravityModifier = 1.0f;
    particles.main.simulationSpace = engine::ParticleSimulationSpace::WORLD;
    particles.emission.rateOverTime = 0.0f;
    particles.emission.bursts.push_back(engine::ParticleBurst{0.0f, 40.0f, 1, 0.01f, 1.0f});
    particles.shape.shapeType = engine::ParticleShapeType::HEMISPHERE;
    parts.bonusBurst = &particles;
    burst.SetActive(true);

    if (!setup.defaultMesh) setup.defaultMesh = BuildLadleMesh();
    if (setup.defaultMaterial.color == engine::Vector4(1.0f))
        setup.defaultMaterial.color = engine::placeholder::colors::kLadle;
    parts.meshRenderer = &root.AddComponent<engine::MeshRenderer>();
    // A soft shadow under the bowl's centre (the pivot), as under every human: the bowl hides
    // its middle, its rim grounds the bowl.
    parts.shadow = &root.AddComponent<engine::BlobShadow>();
    parts.shadow->radius = 1.5f * (kIn + kW);
    return root.AddComponent<Ladle>(std::move(setup));
}

}  // namespace pellimo
