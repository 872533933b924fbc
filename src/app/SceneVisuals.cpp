// Render components for the game scene's camera, light, field and background.
#include "app/SceneVisuals.h"


#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/ParticleDrawing.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/BackgroundImage.h"
#include "engine/render/Backgrounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Placeholders.h"
#include "game/LevelController.h"
#include "game/WaveController.h"

namespace pellimo::app {

// Gives the game scene its camera, light, particle drawing, placeholder ground and background
// picture. DressGameScene finds objects by name and passes over missing ones; the camera and light
// are also left alone if they already have their component. FieldLook then compares the borders in
// each LateUpdate and rebuilds the ground when they differ. CreateLevelBackground makes the object
// whose image ShowBackground later fills.
void DressGameScene(engine::Scene& scene, const AppOptions& /*options*/) {
    if (engine::GameObject* camera = scene.Find("Main Camera"); camera && !camera->GetComponent<engine::Camera>()) {
        camera->AddComponent<engine::Camera>();
    }
    if (engine::GameObject* light = scene.Find("Directional Light"); light && !light->GetComponent<engine::Light>()) {
        light->AddComponent<engine::Light>().intensity = 0.7f;
    }
    scene.CreateGameObject("ParticleDrawing").AddComponent<ParticleDrawing>();
    LevelController* levels = scene.FindObjectOfType<LevelController>(true);
    engine::GameObject* field = scene.Find("Field");
    // FieldLook keeps a reference to the level controller and reads it every LateUpdate, so the
    // controller must outlive it.
    if (levels && field) field->AddComponent<FieldLook>(*levels);
}

void FieldLook::LateUpdate() {
    // The corners' second component is a z coordinate: the current wave's own borders where it
    // brings them (the field the humans walk on), else the level controller's.
    engine::Vector2 low = levels_.Setup().leftBottomBorder;
    engine::Vector2 high = levels_.Setup().rightTopBorder;
    // A wave, its source or its borders may each be absent; the level controller's corners then
    // stand.
    if (const WaveController* wave = levels_.CurrentWave(); wave && wave->source && wave->source->borders) {
        low = wave->source->borders->leftBottom;
        high = wave->source->borders->rightTop;
    }
    if (ground_ && low == low_ && high == high_) return;
    if (ground_) engine::Destroy(ground_);
    // The return for unusable corners below would otherwise leave ground_ pointing at the
    // destroyed object.
    ground_ = nullptr;
    low_ = low;
    high_ = high;
    // Corners that enclose no area get no ground. With ground_ null the early return above cannot
    // apply, so this is tested again each frame until usable corners come.
    if (!(high.x > low.x && high.y > low.y)) return;
    engine::GameObject& ground =
        engine::placeholder::BuildField(gameObject().GetScene(), high.x - low.x, high.y - low.y);
    ground.SetName("FieldLook");
    // The ground is centred between the corners, with their y used as z: (-4, -6) and (4, 10) give
    // a size of 8 by 16 at (0, 0, 2).
    ground.transform.SetPosition({(low.x + high.x) * 0.5f, 0.0f, (low.y + high.y) * 0.5f});
    ground.transform.SetParent(&transform());
    ground_ = &ground;
}

void LevelBackground::ShowBackground(const std::string& texturePath) {
    auto* image = gameObject().GetComponent<engine::BackgroundImage>();
    // Set before anything can fail, so Shown() gives the path last asked for, not proof that a
    // picture loaded.
    shown_ = texturePath;
    if (!image) return;
    // Cleared first, so a failed load leaves no picture instead of the previous level's.
    image->texture = nullptr;
    if (texturePath.empty()) return;  // the level has no picture
    try {
        if (decodes_) {
            image->texture = engine::LoadBackground(contentDir_, texturePath);
        } else if (const engine::BackgroundLookup found = engine::ResolveBackground(contentDir_, texturePath); !found.ok()) {
            // Throwing the type caught below sends a failed check and a failed decode to the same
            // log line.
            throw engine::FormatError(found.error);
        }
    } catch (const engine::FormatError& e) {
        engine::Log::Error(e.what());
    }
}

LevelBackground& CreateLevelBackground(engine::Scene& scene, const AppOptions& options) {
    engine::GameObject& background = scene.CreateGameObject("Background");
    // ShowBackground looks for this component on its own object; without it, the path is noted but
    // neither checked nor loaded.
    background.AddComponent<engine::BackgroundImage>();
    // Decoding the picture is wasted on a run that never draws.
    const bool draws = !options.headless || options.screenshotPath.has_value();
    return background.AddComponent<LevelBackground>(ContentDir(options), draws);
}

}  // namespace pellimo::app
