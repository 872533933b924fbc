// What the game scene looks like until the game's own builders draw their objects: the camera
// and the light get their render components and the field gets its placeholder ground and
// borders (from the level controller's field corners). The level's background picture is shown
// through the game's background port, LevelBackground.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/LevelPorts.h"

namespace pellimo {
class LevelController;
}

namespace pellimo::app {

struct AppOptions;

void DressGameScene(engine::Scene& scene, const AppOptions& options);

// The field's placeholder ground and borders under the "Field" object, drawn to the current
// wave's borders (the walkable field) and built again when a wave brings other borders.
class FieldLook : public engine::Component {
public:
    explicit FieldLook(const LevelController& levels) : levels_(levels) {}
    void LateUpdate() override;
    const engine::GameObject* Ground() const { return ground_; }

private:
    const LevelController& levels_;
    engine::GameObject* ground_ = nullptr;
    engine::Vector2 low_{0.0f}, high_{0.0f};
};

// The level's background picture on the scene's "Background" object. Content paths are resolved
// in the run's content folder; a path that does not resolve is logged as an error naming it. A run
// that never draws checks the path but does not decode the picture.
class LevelBackground : public engine::Component, public ILevelBackground {
public:
    LevelBackground(std::string contentDir, bool decodes) : contentDir_(std::move(contentDir)), decodes_(decodes) {}
    void ShowBackground(const std::string& texturePath) override;
    const std::string& Shown() const { return shown_; }

private:
    std::string contentDir_;
    bool decodes_;
    std::string shown_;
};

// Creates the "Background" object with its picture and port.
LevelBackground& CreateLevelBackground(engine::Scene& scene, const AppOptions& options);

}  // namespace pellimo::app
