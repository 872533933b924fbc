// The scene's cosmetic content: the asset manager on the read-only data folder's archives (the
// folder beside the executable, or --assets-dir), the ladle's view of it, and the hand-over of
// loaded skins to the human manager and the ladle. The loading screen keeps one across the run and
// loads the icons and the three items in use behind its bar; without it (--no-loading-screen) the
// game scene's own steps load them.
#pragma once

#include <memory>
#include <string>

#include "assets/AssetManager.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "app/HeadlessLoop.h"
#include "ladle/Ladle.h"

namespace pellimo {
class HumanManager;
}

namespace pellimo::app {

struct AppOptions;

// The read-only data folder: --assets-dir, else "data" beside the running executable, else the
// one the build made beside the game.
std::string AssetsDir(const AppOptions& options);

class Cosmetics : public engine::Component, public ILadleAssets {
  public:
    explicit Cosmetics(AssetManagerSetup setup) : manager_(std::make_unique<AssetManager>(std::move(setup))) {}

    AssetManager& Manager() { return *manager_; }
    // ILadleAssets: the loaded shape and skin, or the ladle's built-in look.
    engine::MeshPtr Shape() const override;
    engine::Material GetSelectedLadleSkin() const override;

    // The icons, then the items the player uses (DEFAULTs without saved progress).
    void LoadInUse();
    // Later loads (the shop, gifts) reach the humans and the ladle.
    void Attach(HumanManager& humans, Ladle& ladle);
    // Each kind's stored and loaded item, for the run's report.
    std::vector<CosmeticSummary> Summary() const;

  private:
    std::unique_ptr<AssetManager> manager_;
};

// The cosmetics the loading screen made and loaded, kept alive; else those already in `scene`;
// else a new object in `scene` that loads what is in use.
Cosmetics& BuildCosmetics(engine::Scene& scene, const AppOptions& options);
// BuildCosmetics and its loads as steps of a load in the background: the object, the icons, then
// each item in use (nothing when the loading screen keeps them). `options` must outlive the load.
std::vector<engine::Runtime::SceneStep> CosmeticsSteps(const AppOptions& options);
// The loading scene's: nothing loaded yet (with `shouldLoadIconsAlways` the icons, at once).
Cosmetics& BuildLoadingCosmetics(engine::Scene& scene, const AppOptions& options, bool shouldLoadIconsAlways);

}  // namespace pellimo::app
