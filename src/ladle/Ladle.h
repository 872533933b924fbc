// Ladle: the player's scoop. A dynamic rigid body steered every physics tick by the finger's drag
// (velocity smoothed towards a desired velocity, yaw turned towards the drag heading), with the
// trigger zones the humans react to, the "Holder" its riders are parented to, and a mouth that is a
// trigger while the bowl has room and solid when it holds maxHumansInLadle. A deadly obstacle
// crashes it: hidden, its colliders off, its riders held where they are and its steering stopped
// until ResetLadle.
//
// The pivot is the bowl's centre. Units: world units, seconds, degrees.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/GameController.h"
#include "game/LevelPorts.h"
#include "ladle/LadleConfig.h"

namespace engine {
class BlobShadow;
class Collider;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace pellimo {

class LevelController;
class PlayerInputController;

// Where the selected ladle shape and skin come from (the asset manager, when it exists).
class ILadleAssets {
  public:
    virtual ~ILadleAssets() = default;
    virtual engine::MeshPtr Shape() const = 0;
    virtual engine::Material GetSelectedLadleSkin() const = 0;
};

// The ladle's scene pieces, as the builder made them.
struct LadleParts {
    engine::Rigidbody* rb = nullptr;
    engine::Collider* blockCatchZone = nullptr;       // the mouth as a trigger (room in the bowl)
    engine::Collider* blockCatchZoneSolid = nullptr;  // the mouth as a wall (bowl full)
    engine::GameObject* door = nullptr;               // closes the bowl when riders may not escape
    engine::ParticleSystem* bonusBurst = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::BlobShadow* shadow = nullptr;  // on the ground under the bowl, shown with the ladle
    // Every other collider of the ladle: bowl, handle, catch and buffer zones.
    std::vector<engine::Collider*> colliders;
};

struct LadleSetup {
    std::shared_ptr<const LadleConfig> ladleConfig;       // normal levels
    std::shared_ptr<const LadleConfig> bonusLevelConfig;  // bonus levels (null: ladleConfig)
    // Position assets by content path, for the levels' extra placements.
    std::map<std::string, std::shared_ptr<const LadlePositionConfig>> positions;
    LevelController* levelController = nullptr;
    GameController* gameController = nullptr;  // null: the singleton, at start
    ILadleAssets* assetManager = nullptr;      // null: the built-in look below
    engine::MeshPtr defaultMesh;
    engine::Material defaultMaterial;
    LadleParts parts;
};

class Ladle : public engine::Singleton<Ladle>, public ILevelLadle, public IGameLadle {
  public:
    Ladle() = default;
    explicit Ladle(LadleSetup setup);

    // The scene assembly's late references (the level controller is made after the ladle).
    void SetLevelController(LevelController* levels) { setup_.levelController = levels; }
    void SetGameController(GameController* game) { setup_.gameController = game; }

    // Raised when the ladle crashes into a "DestroyerObstacle".
    engine::Event<> OnLadleCrash;

    // The bonus-level configuration on a bonus level, else the normal one; read anew at each use.
    const LadleConfig& Config() const;
    const LadleConfig& NormalConfig() const { return *setup_.ladleConfig; }

    // The holder has fewer live children than Config().maxHumansInLadle.
    bool ShouldAcceptMoreHumansToTheLadle(const engine::Transform& humanOriginWhenInLadle) const;
    bool ShouldAcceptMoreHumansToTheLadle(const engine::GameObject* holder) const {
        return !holder || ShouldAcceptMoreHumansToTheLadle(holder->transform);
    }
    // The active configuration lets riders fall out of the bowl.
    bool AllowHumansToEscapeLadle() const { return Config().allowHumansToEscapeLadle; }
    // The mouth is a trigger exactly while the bowl accepts more humans (and the ladle has not
    // crashed). Humans call it after re-parenting; the ladle also calls it every physics tick.
    void ChangeBlockCatchZoneParametersIfNeed();
    bool IsFull() const;
    // Removes the riders through the level controller, silently and uncounted.
    void DestroyAllHumansInLadle() override;

    void Crash();
    void SetLadleVisibility(bool isVisible);
    void ResetLadle() override;
    // The size, and the door, for the level now current: the scene lives across levels, so a
    // bonus level's open bowl and a normal level's shut one follow the level at every start.
    void ChangeScale() override;
    void PlayBonusLevelStartBurst() override;

    // Asset manager events.
    void OnLadleShapeLoaded(engine::MeshPtr mesh);
    void OnLadleSkinLoaded();

    // IGameLadle.
    engine::Event<>& LadleCrashEvent() override { return OnLadleCrash; }
    engine::Vector3 LadlePosition() const override;

    // State.
    engine::Transform* HumanOriginWhenInLadle() const { return holder_; }
    bool IsCrashed() const override { return crashed_; }
    bool IsVisible() const { return visible_; }
    bool IsTouching() const { return isTouching_; }
    const engine::Vector3& DesiredVelocity() const { return desiredVelocity_; }
    const engine::Vector3& Drag() const { return drag_; }
    engine::Rigidbody* Body() const { return setup_.parts.rb; }
    const LadleParts& Parts() const { return setup_.parts; }
    engine::MeshPtr BurstMesh() const { return burstMesh_; }

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Steering steps of one physics tick.
    void Move();
    void Rotate();

  private:
    void SetCollidersEnabled(bool enabled);
    // The pose of the tick's start, taken back at a crash: the saw's first push within the tick
    // is not the player's move (the wreck stays where the obstacle met the ladle).
    void TakeBackTheTicksPush();
    void ApplyLook(engine::MeshPtr mesh);

    LadleSetup setup_;
    PlayerInputController* input_ = nullptr;
    engine::Transform* holder_ = nullptr;
    engine::Vector2 pastPosition_{0.0f};
    uint64_t pastTouch_ = 0;  // the landing of the finger pastPosition_ belongs to
    engine::Vector3 drag_{0.0f};
    engine::Vector3 desiredVelocity_{0.0f};
    bool isTouching_ = false;
    bool crashed_ = false;
    engine::Vector3 tickStartPosition_{0.0f};
    engine::Quaternion tickStartRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasTickStart_ = false;
    bool visible_ = true;
    engine::MeshPtr burstMesh_;
};

// Signed shortest difference from `from` to `to` in degrees, in (-180, 180].
float DeltaAngle(float from, float to);

}  // namespace pellimo
