// Render components for the game scene's camera, light, background and field.
#include "app/SceneVisuals.h"

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/render/BackgroundImage.h"
#include "engine/render/Backgrounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Placeholders.h"

namespace pellimo::app {

void DressGameScene(engine::Scene& scene, const AppOptions& options) {
    if (engine::GameObject* camera = scene.Find("Main Camera"); camera && !camera->GetComponent<engine::Camera>()) {
        camera->AddComponent<engine::Camera>();
    }
    if (engine::GameObject* light = scene.Find("Directional Light"); light && !light->GetComponent<engine::Light>()) {
        light->AddComponent<engine::Light>().intensity = 0.7f;
    }
    engine::GameObject& background = scene.CreateGameObject("Background");
    auto& image = background.AddComponent<engine::BackgroundImage>();
    // Decoding the picture is wasted on a run that never draws.
    const bool draws = !options.headless || options.screenshotPath.has_value();
    if (draws) {
        try {
            image.texture = engine::LoadBackground(ContentDir(options), kDefaultBackground);
        } catch (const engine::FormatError& e) {
            // A placeholder missing from another content folder is no fault of the run's content.
            engine::Log::Warning(e.what());
        }
    }
    if (engine::GameObject* field = scene.Find("Field"); field && field->transform.ChildCount() == 0) {
        engine::GameObject& ground = engine::placeholder::BuildField(scene, 10.0f, 16.0f);
        ground.transform.SetParent(&field->transform);
    }
}

}  // namespace pellimo::app
