// The scene's cosmetic content.
#include "app/Cosmetics.h"

#include <unistd.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "engine/core/Scene.h"
#include "humans/HumanManager.h"
#include "ladle/LadleBuilder.h"
#include "storage/EnumNames.h"
#include "storage/Storage.h"

namespace pellimo::app {
namespace {

// Puts the asset manager into a scene as a Cosmetics component, chooses what it loads from the
// player's stored items, and passes later loads on to the humans and the ladle. StoredOr makes
// that choice: it returns the caller's fallback when storage is off or the last used item is not
// of the fallback's type. A game scene gets its loads either in one go through BuildCosmetics and
// LoadInUse, or one at a time through CosmeticsSteps. Both look first in the runtime's persistent
// scene, so cosmetics kept from the loading screen are not loaded again. A load added to one route
// has to be added to the other.
template <class K>
auto StoredOr(ItemType type, K fallback) {
    if (!Storage::Shared().IsEnabled()) return fallback;
    const Asset asset = Storage::Shared().GetLastUsed(type);
    const auto* kind = asset.As<decltype(fallback)>();
    return kind ? *kind : fallback;
}

HumanSkinMaterial ToHumanSkin(const NamedMaterial& m) { return {m.name, m.material.color, m.material.texture}; }

}  // namespace

std::string AssetsDir(const AppOptions& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    std::error_code ec;
    // On Linux this link leads to the running executable, so /opt/game/pellimo gives
    // /opt/game/data whatever the working directory is.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // ec has to be tested first: after a failed read `exe` is empty, and the path would become a
    // plain "data" looked up in the working directory.
    if (!ec && std::filesystem::is_directory(exe.parent_path() / "data", ec)) return (exe.parent_path() / "data").string();
    // Programs of the build that are not the game (tests, benchmarks) use the game's folder.
    return PELLIMO_BUILT_ASSETS_DIR;
}

engine::MeshPtr Cosmetics::Shape() const {
    if (manager_->Shape()) return manager_->Shape();
    // Built on the first call that finds no loaded shape, then shared by every later call, so
    // callers keep getting the same mesh.
    static const engine::MeshPtr builtIn = BuildLadleMesh();
    return builtIn;
}

engine::Material Cosmetics::GetSelectedLadleSkin() const {
    return manager_->GetSelectedLadleSkin().value_or(engine::Material{});
}

// The same loads, in the same order, as CosmeticsSteps.
void Cosmetics::LoadInUse() {
    manager_->LoadIcons();
    // The default-constructed asset supplies the fallback kind, which is what gets loaded when
    // there is no saved progress.
    manager_->LoadHumanSkinAsset(StoredOr(ItemType::HUMAN_SKIN, HumanSkinAsset{}).humanSkin);
    manager_->LoadLadleSkinsAssets(StoredOr(ItemType::LADLE_SKIN, LadleSkinAsset{}).ladleSkin);
    manager_->LoadLadleShapeAsset(StoredOr(ItemType::LADLE_FORM, LadleShapeAsset{}).ladleShape);
}

void Cosmetics::Attach(HumanManager& humans, Ladle& ladle) {
    // The subscriptions below hear only later loads, so a human skin that is already there is
    // handed over now. The ladle needs no such call here, as it can ask Shape and
    // GetSelectedLadleSkin.
    if (manager_->HumanMaterial()) humans.OnHumanSkinLoaded(ToHumanSkin(*manager_->HumanMaterial()));
    // The callbacks hold Refs instead of plain references and test Get() before use, so a call
    // that comes after the receiver is gone does nothing.
    engine::Ref<HumanManager> humansRef(&humans);
    engine::Ref<Ladle> ladleRef(&ladle);
    // Owned by the receivers: a kept manager outlives the scene they are in.
    manager_->OnHumanSkinLoaded.Add(humans, [humansRef](const NamedMaterial& m) {
        if (HumanManager* h = humansRef.Get()) h->OnHumanSkinLoaded(ToHumanSkin(m));
    });
    manager_->OnLadleShapeLoaded.Add(ladle, [ladleRef](const engine::MeshPtr& mesh) {
        if (Ladle* l = ladleRef.Get()) l->OnLadleShapeLoaded(mesh);
    });
    // The materials in the event are ignored: the ladle is only told that a skin has loaded.
    manager_->OnLadleSkinLoaded.Add(ladle, [ladleRef](const std::vector<NamedMaterial>&) {
        if (Ladle* l = ladleRef.Get()) l->OnLadleSkinLoaded();
    });
}

std::vector<CosmeticSummary> Cosmetics::Summary() const {
    // Gives an empty name when nothing of that kind has been loaded. The stored name is read from
    // storage at the time of the call, so the two can differ in the report.
    auto name = [](auto value) { return value ? std::string(NameOf(*value)) : std::string(); };
    return {{"humanSkin", std::string(NameOf(StoredOr(ItemType::HUMAN_SKIN, HumanSkinAsset{}).humanSkin)),
             name(manager_->LoadedHumanSkin())},
            {"ladleSkin", std::string(NameOf(StoredOr(ItemType::LADLE_SKIN, LadleSkinAsset{}).ladleSkin)),
             name(manager_->LoadedLadleSkin())},
            {"ladleShape", std::string(NameOf(StoredOr(ItemType::LADLE_FORM, LadleShapeAsset{}).ladleShape)),
             name(manager_->LoadedLadleShape())}};
}

namespace {
Cosmetics& AddCosmetics(engine::Scene& scene, const AppOptions& options, bool shouldLoadIconsAlways) {
    engine::GameObject& object = scene.CreateGameObject("AssetManager");
    AssetManagerSetup setup;
    setup.dataFolder = AssetsDir(options);
    // A callback and not a value, so the manager sees the shape in use whenever it asks, not the
    // one at set-up.
    setup.ladleShapeInUse = [] { return StoredOr(ItemType::LADLE_FORM, LadleShapeAsset{}).ladleShape; };
    setup.shouldLoadIconsAlways = shouldLoadIconsAlways;
    return object.AddComponent<Cosmetics>(std::move(setup));
}
}  // namespace

Cosmetics& BuildCosmetics(engine::Scene& scene, const AppOptions& options) {
    // Behind the loading screen, it has loaded them already; a load in steps, in its first step.
    if (Cosmetics* kept = scene.GetRuntime().PersistentScene().FindObjectOfType<Cosmetics>()) return *kept;
    if (Cosmetics* built = scene.FindObjectOfType<Cosmetics>(true)) return *built;
    // Reached only when neither scene has a Cosmetics. A call after CosmeticsSteps has run finds
    // the object those steps made and starts no second load.
    Cosmetics& cosmetics = AddCosmetics(scene, options, false);
    cosmetics.LoadInUse();
    return cosmetics;
}

std::vector<engine::Runtime::SceneStep> CosmeticsSteps(const AppOptions& options) {
    // What LoadInUse does, a load at a time, on the scene's new cosmetics; none when kept ones exist.
    auto fresh = [](engine::Scene& scene) -> Cosmetics* {
        // Looked up again in each step, because the object does not exist yet when the list is
        // built. Null means that kept cosmetics are in charge, and the step does nothing.
        if (scene.GetRuntime().PersistentScene().FindObjectOfType<Cosmetics>()) return nullptr;
        return scene.FindObjectOfType<Cosmetics>(true);
    };
    // The list has seven steps in either case; with kept cosmetics they run as empty ones.
    std::vector<engine::Runtime::SceneStep> steps;
    steps.push_back([&options](engine::Scene& scene) {
        const bool exists = scene.GetRuntime().PersistentScene().FindObjectOfType<Cosmetics>() ||
                            scene.FindObjectOfType<Cosmetics>(true);
        if (!exists) AddCosmetics(scene, options, false);
    });
    // LoadIcons, a pack a step.
    steps.push_back([fresh](engine::Scene& scene) {
        if (Cosmetics* c = fresh(scene)) c->Manager().LoadHumanSkinIconsPack();
    });
    steps.push_back([fresh](engine::Scene& scene) {
        if (Cosmetics* c = fresh(scene)) c->Manager().LoadLadleShapeIcons();
    });
    steps.push_back([fresh](engine::Scene& scene) {
        // The ladle's skin icons depend on its shape, and the stored shape is read when the step
        // runs, not when the list is made.
        if (Cosmetics* c = fresh(scene))
            c->Manager().LoadLadleSkinIconsPack(StoredOr(ItemType::LADLE_FORM, LadleShapeAsset{}).ladleShape);
    });
    steps.push_back([fresh](engine::Scene& scene) {
        if (Cosmetics* c = fresh(scene))
            c->Manager().LoadHumanSkinAsset(StoredOr(ItemType::HUMAN_SKIN, HumanSkinAsset{}).humanSkin);
    });
    steps.push_back([fresh](engine::Scene& scene) {
        if (Cosmetics* c = fresh(scene))
            c->Manager().LoadLadleSkinsAssets(StoredOr(ItemType::LADLE_SKIN, LadleSkinAsset{}).ladleSkin);
    });
    steps.push_back([fresh](engine::Scene& scene) {
        if (Cosmetics* c = fresh(scene))
            c->Manager().LoadLadleShapeAsset(StoredOr(ItemType::LADLE_FORM, LadleShapeAsset{}).ladleShape);
    });
    return steps;
}

Cosmetics& BuildLoadingCosmetics(engine::Scene& scene, const AppOptions& options, bool shouldLoadIconsAlways) {
    Cosmetics& cosmetics = AddCosmetics(scene, options, shouldLoadIconsAlways);
    // Enables the manager directly. BuildCosmetics does not do this; it calls the loads itself
    // through LoadInUse.
    cosmetics.Manager().OnEnable();
    return cosmetics;
}

}  // namespace pellimo::app
