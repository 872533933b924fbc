// Ladle: start, the steering tick, the mouth, the crash, reset and scale, and the look hooks.
#include "ladle/Ladle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "game/LevelController.h"
#include "game/Tags.h"
#include "ladle/PlayerInputController.h"

namespace pellimo {

float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

Ladle::Ladle(LadleSetup setup) : setup_(std::move(setup)) {
    if (!setup_.ladleConfig) setup_.ladleConfig = std::make_shared<LadleConfig>();
    if (!setup_.bonusLevelConfig) setup_.bonusLevelConfig = setup_.ladleConfig;
}

const LadleConfig& Ladle::Config() const {
    const LevelController* levels = setup_.levelController;
    return levels && levels->IsBonusLevel() ? *setup_.bonusLevelConfig : *setup_.ladleConfig;
}

engine::Vector3 Ladle::LadlePosition() const {
    return transform().Position();
}

// ---- start ----

void Ladle::Start() {
    // 1, 2. The holder (the ladle's own first), and the mouth for an empty bowl.
    holder_ = transform().Find("Holder");
    if (!holder_) {
        if (engine::GameObject* found = engine::GameObject::Find("Holder"))
            holder_ = &found->transform;
    }
    ChangeBlockCatchZoneParametersIfNeed();
    // 3. Body and input.
    if (!setup_.parts.rb) setup_.parts.rb = gameObject().GetComponent<engine::Rigidbody>();
    if (setup_.parts.rb) setup_.parts.rb->SetMaxAngularVelocity(engine::Rigidbody::kUnlimited);
    input_ = PlayerInputController::Instance();
    // 4. The door: riders may never leave a bowl whose door is shut (decided again at every
    // level change, ChangeScale).
    if (!setup_.gameController) setup_.gameController = GameController::Instance();
    if (setup_.parts.door) setup_.parts.door->SetActive(!Config().allowHumansToEscapeLadle);
    // 5, 6. The look.
    if (!setup_.parts.meshRenderer)
        setup_.parts.meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
    ApplyLook(setup_.assetManager ? setup_.assetManager->Shape() : setup_.defaultMesh);
}

// ---- each physics tick ----

void Ladle::FixedUpdate() {
    tickStartPosition_ = transform().Position();
    tickStartRotation_ = transform().Rotation();
    hasTickStart_ = true;
    // An emptied bowl opens its mouth again even when no human re-parents itself.
    ChangeBlockCatchZoneParametersIfNeed();
    if (!setup_.gameController || setup_.gameController->State() != GameState::PLAY) return;
    const LadleConfig& config = Config();
    if (!input_ || input_->GetPointerCount() == 0) {
        isTouching_ = false;
    } else {
        const engine::Vector2 position = input_->GetPointerPosition();
        // The first tick of a touch has no movement, so a touch never starts with a jump: a
        // finger lifted and landed again between two ticks is a new touch too.
        const uint64_t touch = input_->GetTouchNumber();
        const engine::Vector2 delta =
            isTouching_ && touch == pastTouch_ ? position - pastPosition_ : engine::Vector2(0.0f);
        isTouching_ = true;
        pastTouch_ = touch;
        const float threshold = config.thresholdMagnitude;
        if (glm::dot(delta, delta) >= threshold * threshold) {
            drag_ = engine::Vector3(delta.x, 0.0f, delta.y);
            desiredVelocity_ = drag_ * config.speed;
            const float length = glm::length(desiredVelocity_);
            if (length > config.maxSpeed) desiredVelocity_ *= config.maxSpeed / length;
        }
        pastPosition_ = position;
    }
    Move();
    Rotate();
    desiredVelocity_ *= 1.0f - config.friction;
}

void Ladle::Move() {
    engine::Rigidbody* rb = setup_.parts.rb;
    if (!rb) return;
    const float t = std::clamp(setup_.ladleConfig->positionSmooth, 0.0f, 1.0f);
    rb->SetVelocity(glm::mix(rb->Velocity(), desiredVelocity_, t));
}

void Ladle::Rotate() {
    engine::Rigidbody* rb = setup_.parts.rb;
    if (!rb) return;
    const LadleConfig& config = Config();
    const LadleConfig& base = *setup_.ladleConfig;
    // The heading error; with no drag yet there is none, and the bowl only comes to rest.
    float angle = 0.0f;
    if (drag_ != engine::Vector3(0.0f)) {
        const float target = glm::degrees(std::atan2(drag_.x, drag_.z));
        const engine::Vector3 euler = engine::ToEulerDegrees(transform().Rotation());
        angle = DeltaAngle(euler.y, target);
        if (std::fabs(angle) < config.rotationDeadZone) angle = 0.0f;
        if (std::fabs(angle) > config.honestAngle) {
            // A reversal snaps about the bowl's centre: a spin that fast would fling the riders out.
            transform().SetRotation(engine::EulerDegrees(0.0f, target, 0.0f));
            rb->SetAngularVelocity(engine::Vector3(0.0f));
            return;
        }
    }
    // Turning rates in degrees per tick: the body's own (a contact may have changed it) blended
    // towards the step the heading error asks for, and given to the body as its yaw rate. With
    // no error the step is zero, so a spin a crate gave the bowl dies out like the linear coast.
    const float dt = engine::Time::FixedDeltaTime();
    if (dt <= 0.0f) return;
    const float current = glm::degrees(rb->AngularVelocity().y) * dt;
    const float step = angle * base.rotationSpeed;
    const float t = std::clamp(base.rotationSmooth * dt, 0.0f, 1.0f);
    const float turn = glm::mix(current, step, t);
    rb->SetAngularVelocity(engine::Vector3(0.0f, glm::radians(turn) / dt, 0.0f));
}

// ---- the mouth and the riders ----

bool Ladle::ShouldAcceptMoreHumansToTheLadle(const engine::Transform& holder) const {
    int32_t riders = 0;
    for (const engine::Transform* child : holder.Children()) {
        // A rider removed this frame has already left the bowl.
        riders += child->gameObject().IsDestroyQueued() ? 0 : 1;
    }
    return riders < Config().maxHumansInLadle;
}

bool Ladle::IsFull() const {
    return holder_ && !ShouldAcceptMoreHumansToTheLadle(*holder_);
}

void Ladle::ChangeBlockCatchZoneParametersIfNeed() {
    const bool room = !holder_ || ShouldAcceptMoreHumansToTheLadle(*holder_);
    if (setup_.parts.blockCatchZone) setup_.parts.blockCatchZone->SetEnabled(!crashed_ && room);
    if (setup_.parts.blockCatchZoneSolid)
        setup_.parts.blockCatchZoneSolid->SetEnabled(!crashed_ && !room);
}

void Ladle::DestroyAllHumansInLadle() {
    if (!holder_) return;
    std::vector<engine::GameObject*> riders;
    for (engine::Transform* child : holder_->Children()) riders.push_back(&child->gameObject());
    for (engine::GameObject* rider : riders) {
        if (setup_.levelController) {
            setup_.levelController->DestroyHumanObject(*rider, false, true, nullptr);
        } else {
            engine::Destroy(rider);
        }
    }
}

// ---- crash, reset, scale ----

void Ladle::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(Tags::DESTROYER_OBSTACLE)) return;
    if (!crashed_) TakeBackTheTicksPush();
    Crash();
}

void Ladle::TakeBackTheTicksPush() {
    // Contacts are reported after the physics step that found them, and in that step the
    // obstacle already pushed the bowl (a spinning saw: about 0.1 units and a few degrees).
    if (hasTickStart_) transform().SetPositionAndRotation(tickStartPosition_, tickStartRotation_);
}

void Ladle::Crash() {
    if (crashed_) return;
    crashed_ = true;
    SetLadleVisibility(false);
    OnLadleCrash.Raise();
    if (engine::Rigidbody* rb = setup_.parts.rb) {
        rb->SetVelocity(engine::Vector3(0.0f));
        rb->SetAngularVelocity(engine::Vector3(0.0f));
    }
    // An invisible wreck must not go on pushing humans or catching them.
    SetCollidersEnabled(false);
    // Its riders wait where the crash caught them until the explosion clears them: without the
    // bowl they would sink through the ground, which riders do not collide with.
    if (holder_) {
        for (engine::Rigidbody* rb :
             holder_->gameObject().GetComponentsInChildren<engine::Rigidbody>())
            rb->SetIsKinematic(true);
    }
    SetEnabled(false);
}

void Ladle::SetCollidersEnabled(bool enabled) {
    for (engine::Collider* c : setup_.parts.colliders) c->SetEnabled(enabled);
    if (setup_.parts.door) {
        if (auto* c = setup_.parts.door->GetComponent<engine::Collider>()) c->SetEnabled(enabled);
    }
    ChangeBlockCatchZoneParametersIfNeed();
}

void Ladle::SetLadleVisibility(bool isVisible) {
    visible_ = isVisible;
    if (setup_.parts.meshRenderer) setup_.parts.meshRenderer->SetEnabled(isVisible);
    if (setup_.parts.shadow) setup_.parts.shadow->SetEnabled(isVisible);
}

void Ladle::ResetLadle() {
    SetEnabled(true);
    SetLadleVisibility(true);
    crashed_ = false;
    SetCollidersEnabled(true);
    isTouching_ = false;
    drag_ = engine::Vector3(0.0f);
    desiredVelocity_ = engine::Vector3(0.0f);
    if (engine::Rigidbody* rb = setup_.parts.rb) {
        rb->SetVelocity(engine::Vector3(0.0f));
        rb->SetAngularVelocity(engine::Vector3(0.0f));
        rb->Sleep();
    }
    std::shared_ptr<const LadlePositionConfig> pose;
    if (setup_.levelController) {
        const std::string& extra = setup_.levelController->GetExtraPositionConfig();
        if (auto it = setup_.positions.find(extra); !extra.empty() && it != setup_.positions.end())
            pose = it->second;
    }
    if (!pose) pose = Config().DefaultLadlePositionConfig;
    // No pose at all (refused by the content checker): the ladle stays where it is.
    if (!pose) return;
    transform().SetPosition(pose->position);
    transform().SetRotation(engine::EulerDegrees(pose->rotation));
}

void Ladle::ChangeScale() {
    if (setup_.parts.door) setup_.parts.door->SetActive(!Config().allowHumansToEscapeLadle);
    const engine::Vector3 scale = Config().defaultScale;
    // A zero or negative axis would flatten or mirror the ladle: keep the size it has.
    if (scale.x <= 0.0f || scale.y <= 0.0f || scale.z <= 0.0f) return;
    if (transform().LocalScale() == scale) return;
    transform().SetLocalScale(scale);
    // Shapes take the object's scale when they are built: build them again.
    auto rebuild = [](engine::Collider* c) {
        if (c) c->SetCenter(c->Center());
    };
    for (engine::Collider* c : setup_.parts.colliders) rebuild(c);
    rebuild(setup_.parts.blockCatchZone);
    rebuild(setup_.parts.blockCatchZoneSolid);
    if (setup_.parts.door) rebuild(setup_.parts.door->GetComponent<engine::Collider>());
}

void Ladle::PlayBonusLevelStartBurst() {
    if (setup_.parts.bonusBurst) setup_.parts.bonusBurst->Play();
}

// ---- look ----

void Ladle::ApplyLook(engine::MeshPtr mesh) {
    burstMesh_ = mesh;
    engine::MeshRenderer* renderer = setup_.parts.meshRenderer;
    if (!renderer) return;
    renderer->mesh = std::move(mesh);
    renderer->material =
        setup_.assetManager ? setup_.assetManager->GetSelectedLadleSkin() : setup_.defaultMaterial;
}

void Ladle::OnLadleShapeLoaded(engine::MeshPtr mesh) {
    ApplyLook(std::move(mesh));
}

void Ladle::OnLadleSkinLoaded() {
    if (setup_.parts.meshRenderer && setup_.assetManager)
        setup_.parts.meshRenderer->material = setup_.assetManager->GetSelectedLadleSkin();
}

}  // namespace pellimo
