// Building a wave's field and its humans.
#include "humans/HumanManager.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody.h"
#include "game/Tags.h"
#include "game/WaveController.h"
#include "humans/ExitController.h"
#include "humans/FieldLooks.h"
#include "humans/HumanCollisionDetector.h"
#include "humans/Obstacle.h"
#include "humans/PatrolPath.h"

namespace pellimo {
namespace {

// Ground and mesh reach this far [units] past the borders, so exits on the edge stand on them.
constexpr float kFieldMargin = 1.5f;
// Humans face the player (-z).
const engine::Quaternion kFacePlayer = glm::angleAxis(glm::radians(180.0f), engine::Vector3(0, 1, 0));

// Each waypoint becomes a child at its point, created in the order of the list, so the child order
// is the route order. The parent decides what the waypoints travel with, so callers hang the path
// beside the thing that follows it.
engine::GameObject& Path(engine::GameObject& parent, const char* name,
                         const std::vector<engine::Vector3>& points) {
    engine::GameObject& path = parent.CreateChild(name);
    for (const engine::Vector3& p : points) path.CreateChild("Waypoint").transform.SetPosition(p);
    return path;
}

// A name without a layer gives a negative index; the object then keeps the layer it has.
void SetLayer(engine::GameObject& o, const char* name) {
    const int layer = engine::Layers::NameToLayer(name);
    if (layer >= 0) o.SetLayer(layer);
}

}  // namespace

// Both templates share one animator controller and carry the gold config as their second entry;
// they differ in the first. The common skin starts from the config and holds until
// OnHumanSkinLoaded replaces it.
HumanManager::HumanManager(std::shared_ptr<const FieldContent> content,
                           LevelController* levelController)
    : content_(std::move(content)), levelController_(levelController) {
    auto animator = BuildHumanAnimatorController();
    common_ = {content_->commonHuman, content_->goldHuman, animator};
    gold_ = {content_->goldHuman, content_->goldHuman, animator};
    commonSkin_ = {content_->commonHuman->skinMaterial, content_->commonHuman->skinColor};
}

// Lays the static world of a wave under its root and gathers the navigation input along the way.
// The mesh is handed over last because still obstacles have to be in it by then.
void HumanManager::BuildField(WaveController& wave) {
    const WaveTemplate& w = *wave.source;
    engine::GameObject& root = wave.gameObject();
    const WaveBorders borders = w.borders.value_or(WaveBorders{});
    // The borders are flat points, so their y is the world's z. With borders from -4 to 4 in x,
    // the ground runs from -5.5 to 5.5, 11 units wide and centred on 0.
    const float minX = borders.leftBottom.x - kFieldMargin, maxX = borders.rightTop.x + kFieldMargin;
    const float minZ = borders.leftBottom.y - kFieldMargin, maxZ = borders.rightTop.y + kFieldMargin;

    engine::GameObject& ground = root.CreateChild("Ground");
    SetLayer(ground, "Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the same height as the
    // navigation rectangle below. Change one and the other must follow, or agents and colliders
    // disagree about the floor.
    ground.transform.SetPosition({(minX + maxX) * 0.5f, -0.5f, (minZ + maxZ) * 0.5f});
    ground.AddComponent<engine::BoxCollider>().SetSize({maxX - minX, 1.0f, maxZ - minZ});

    engine::NavMeshBuildInput nav;
    nav.settings.agentRadius = 0.15f;
    nav.settings.agentHeight = 1.0f;
    nav.AddGroundRectangle(minX, minZ, maxX, maxZ, 0.0f);

    if (engine::GameObject* exits = wave.exitControllerParent.Get()) {
        // Child i belongs to w.exits[i]. The double bound stops at the shorter of the two lists,
        // so a surplus child stays a bare object.
        for (size_t i = 0; i < exits->transform.ChildCount() && i < w.exits.size(); ++i) {
            engine::GameObject& exit = exits->transform.GetChild(i).gameObject();
            auto config = content_->Exit(w.exits[i].config);
            BuildExit(exit, config, engine::Layers::NameToLayer("Exits"), engine::Layers::NameToLayer("GravitySpheres"));
            DressExit(exit, config->interactionRadius, false);
        }
    }
    // Targets are built like exits but have no objects waiting for them, so they are created here
    // from the template, with their own tag and layer.
    engine::GameObject& targets = root.CreateChild("Targets");
    for (const WaveExit& t : w.targets) {
        engine::GameObject& target = targets.CreateChild("Target");
        target.SetTag(Tags::TARGET);
        target.transform.SetPosition(t.position);
        auto config = content_->Exit(t.config);
        BuildExit(target, config, engine::Layers::NameToLayer("Targets"), engine::Layers::NameToLayer("GravitySpheres"));
        DressExit(target, config->interactionRadius, true);
    }
    engine::GameObject& obstacles = root.CreateChild("Obstacles");
    for (const WaveObstacle& o : w.obstacles) {
        auto config = content_->Obstacle(o.config);
        // The holder carries the Obstacle component and the path, while the body carries the
        // collider, the looks and the layer. Keeping the path out of the body means a moving body
        // does not drag its own waypoints along.
        engine::GameObject& holder = obstacles.CreateChild("Obstacle");
        engine::GameObject& body = holder.CreateChild("Body");
        body.transform.SetPositionAndRotation(
            o.position, glm::angleAxis(glm::radians(o.yaw), engine::Vector3(0, 1, 0)));
        SetLayer(body, config->isDeadly ? "DeadlyObstacles" : "Obstacles");
        body.AddComponent<engine::BoxCollider>().SetSize(o.size);
        DressObstacle(body, o.size, config->isDeadly);
        // A speed without a path moves nothing: speed 2, no path and rotSpeed 0 counts as still
        // and is carved into the mesh, while rotSpeed 30 alone makes it a moving one.
        const bool moves = (config->speed > 0.0f && !o.path.empty()) || config->rotSpeed > 0.0f;
        if (moves) {
            // A kinematic body following its transform: ladle and ragdolls get their contacts.
            body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        } else {
            // Only what stands still carves the mesh; a moving one would leave holes behind it.
            nav.AddObstacle(o.position, o.size * 0.5f, body.transform.Rotation());
        }
        auto& obstacle = holder.AddComponent<Obstacle>();
        obstacle.config = config;
        obstacle.obstacle = &body;
        if (!o.path.empty()) obstacle.path = &Path(holder, "Path", o.path);
    }
    engine::GameObject& zones = root.CreateChild("DestroyerZones");
    for (const WaveDestroyerZone& z : w.destroyerZones) {
        engine::GameObject& zone = zones.CreateChild("HumanDestroyer");
        SetLayer(zone, "DestroyerZones");
        zone.transform.SetPosition(z.center);
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.SetSize(z.size);
        box.SetIsTrigger(true);
        zone.AddComponent<HumanDestroyer>().levelController = levelController_;
    }
    // Without a navigation system the colliders and zones still stand; just the walkable layout is
    // dropped.
    if (engine::NavigationSystem* navigation = engine::NavigationSystem::Current())
        navigation->UseLayout(nav);
}

// Turns each spot under the wave's human parent into a human in place. Spot i takes its settings
// from w.humans[i]; a spot past the end of that list becomes a common human without a patrol.
std::vector<HumanController*> HumanManager::PlacedHumans(WaveController& wave) {
    std::vector<HumanController*> humans;
    engine::GameObject* parent = wave.humanParent.Get();
    const WaveTemplate& w = *wave.source;
    if (!parent) return humans;
    engine::GameObject* holder = engine::GameObject::Find("Holder");
    for (size_t i = 0; i < parent->transform.ChildCount(); ++i) {
        engine::GameObject& spot = parent->transform.GetChild(i).gameObject();
        const WaveHumanPlacement* placement = i < w.humans.size() ? &w.humans[i] : nullptr;
        const bool gold = placement && placement->isGold;
        spot.transform.SetRotation(kFacePlayer);
        HumanController& human = BuildHuman(spot, gold ? gold_ : common_);
        // The skin has to be set before DressHuman, which is given it. A gold human keeps the one
        // BuildHuman left.
        if (!gold) human.meshRenderer = commonSkin_;
        DressHuman(spot, human.meshRenderer);
        Connect(human, holder);
        if (placement && !placement->patrolPath.empty()) {
            // The path hangs under the wave, not the human, so the waypoints stay put while the
            // human walks.
            engine::GameObject& path = Path(wave.gameObject(), "PatrolPath", placement->patrolPath);
            human.patrolPath = &path.AddComponent<PatrolPath>();
        }
        humans.push_back(&human);
    }
    return humans;
}

void HumanManager::Connect(HumanController& human, engine::GameObject* holder) const {
    human.levelController = levelController_;
    human.HumanOriginWhenInLadle = holder;
    // Set even when the holder is null, so the flag tells that the field was assigned, not that a
    // holder exists.
    human.holderGiven = true;
}

// The field comes first, so its layout is handed to navigation before a human is built. spawnIndex
// is the human's place in the returned list, counted from 0 across all groups.
std::vector<IWaveHuman*> HumanManager::SpawnWaveHumans(WaveController& wave) {
    BuildField(wave);
    std::vector<IWaveHuman*> out;
    if (!wave.isOptimised) {
        for (HumanController* h : PlacedHumans(wave)) {
            h->spawnIndex = static_cast<int32_t>(out.size());
            out.push_back(h);
        }
        return out;
    }
    engine::GameObject* parent = wave.humanParent.Get();
    if (!parent) return out;
    // Here the parent's children are groups rather than spots, and each group is wholly gold or
    // wholly common, chosen by its name.
    for (engine::Transform* groupTransform : std::vector<engine::Transform*>(parent->transform.Children())) {
        engine::GameObject& group = groupTransform->gameObject();
        auto& humanParent = group.AddComponent<HumanParent>();
        // The wave builder left one spot per pose; the poses move into the parent's list.
        for (engine::Transform* spot : std::vector<engine::Transform*>(group.transform.Children())) {
            humanParent.AddHumanTransformCache({spot->Position(), kFacePlayer, spot->LocalScale()});
            // Detaching changes the group's child list, which is why the loop walks a copy. It
            // also keeps the old spots out of the later walk that collects the new humans.
            spot->SetParent(nullptr);
            engine::Destroy(&spot->gameObject());
        }
        CreateHumans(humanParent, group.Name() == HumanParent::GOLD_PARENT_NAME);
        for (engine::Transform* child : group.transform.Children()) {
            if (auto* h = child->gameObject().GetComponent<HumanController>()) {
                h->spawnIndex = static_cast<int32_t>(out.size());
                out.push_back(h);
            }
        }
    }
    return out;
}

// Builds one human per cached pose and returns that count. The cache is not emptied, so a second
// call would put another set on the same poses. The caller numbers the humans.
int HumanManager::CreateHumans(HumanParent& humanParent, bool isGold) {
    const HumanTemplate& t = isGold ? gold_ : common_;
    engine::GameObject* holder = engine::GameObject::Find("Holder");
    for (const HumanTransformCache& cache : humanParent.humanTransforms) {
        engine::GameObject& object = humanParent.gameObject().CreateChild(isGold ? "GoldHuman" : "Human");
        object.transform.SetPositionAndRotation(cache.position, cache.rotation);
        HumanController& human = BuildHuman(object, t);
        if (!isGold) human.meshRenderer = commonSkin_;
        DressHuman(object, human.meshRenderer);
        Connect(human, holder);
    }
    return static_cast<int>(humanParent.humanTransforms.size());
}

// The controller is marked as leaving before the object is destroyed, so the mark is already there
// when its teardown runs.
void HumanManager::DestroyHuman(engine::GameObject& human) {
    if (auto* controller = human.GetComponent<HumanController>()) controller->MarkLeaving();
    engine::Destroy(&human);
}

// The stored skin serves humans built from now on; the loop brings those already standing in any
// loaded scene up to date. Gold humans keep their own look.
void HumanManager::OnHumanSkinLoaded(const HumanSkinMaterial& material) {
    commonSkin_ = material;
    for (engine::Scene* scene : engine::Runtime::Current().LoadedScenes()) {
        for (HumanController* h : scene->FindObjectsOfType<HumanController>()) {
            if (h->IsGold()) continue;
            h->meshRenderer = material;
            SetHumanSkin(h->gameObject(), material);
        }
    }
}

}  // namespace pellimo
