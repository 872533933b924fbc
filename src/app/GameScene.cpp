// The game scene as far as the game exists: camera, light and the field root.
#include "app/GameScene.h"

#include "app/CommandLine.h"

namespace pellimo::app {

void BuildGameScene(engine::Scene& scene, const AppOptions& /*options*/) {
    engine::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.transform.SetPosition({0.0f, 18.0f, -10.0f});
    camera.transform.LookAt({0.0f, 0.0f, 2.0f});
    engine::GameObject& light = scene.CreateGameObject("Directional Light");
    light.transform.SetRotation(engine::EulerDegrees(50.0f, -30.0f, 0.0f));
    scene.CreateGameObject("Field");
}

}  // namespace pellimo::app
