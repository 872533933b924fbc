// AssetManager: the cosmetic content in use, loaded from the asset archives on demand. It keeps
// one archive of each item kind open (human skin, ladle shape, ladle skin), the three icon packs,
// publishes what it loaded through events and answers icon look-ups by name.
//
// A damaged or missing item archive is logged (one line naming file, entry and fault) and its
// kind goes on with the DEFAULT item, loaded and announced like any other; when DEFAULT itself
// cannot be read, with built-in art (an untextured colour, the placeholder ladle). A look-up that
// finds nothing answers the same way (the DEFAULT's icon, else none). Nothing here ever changes a
// stored value: the fallbacks live only in memory. Materials and icons follow the ladle shape
// actually loaded, which after a fallback may differ from the stored one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/GameServices.h"
#include "storage/HumanSkin.h"
#include "storage/LadleShape.h"
#include "storage/LadleSkin.h"

namespace engine {
class AssetArchive;
}

namespace pellimo {

// A material with the name it has in its archive (ladle skin sets are looked up by name).
struct NamedMaterial {
    std::string name;
    engine::Material material;
};

using Pictures = std::vector<engine::TexturePtr>;  // each texture's Name() is its object name

struct AssetManagerSetup {
    std::string dataFolder;  // the read-only data folder; archives are under AssetBundles/Android
    // The ladle shape the player uses (Storage.GetLastUsed(LADLE_FORM)).
    std::function<LadleShape()> ladleShapeInUse;
    bool shouldLoadIconsAlways = false;  // LoadIcons when enabled
};

class AssetManager : public IGiftItems {
  public:
    explicit AssetManager(AssetManagerSetup setup);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    engine::Event<const NamedMaterial&> OnHumanSkinLoaded;
    engine::Event<const std::vector<NamedMaterial>&> OnLadleSkinLoaded;
    engine::Event<const engine::MeshPtr&> OnLadleShapeLoaded;
    engine::Event<const Pictures&> OnLadleSkinIconsPackLoaded;
    engine::Event<const Pictures&> OnLadleDefaultSkinIconsPackLoaded;
    engine::Event<const Pictures&> OnHumanSkinIconsPackLoaded;

    // The asset's enable (loads the icons when the load configuration says so) and disable
    // (closes the three icon archives; their pictures and the item archives stay).
    void OnEnable();
    void OnDisable();

    void LoadHumanSkinAsset(HumanSkin humanSkin) override;
    void LoadLadleShapeAsset(LadleShape ladleShape) override;
    void LoadLadleSkinsAssets(LadleSkin ladleSkin) override;
    // The human skin icons, the shape icons, then the skin icons of the shape in use.
    void LoadIcons();
    void LoadHumanSkinIconsPack();
    void LoadLadleShapeIcons();
    void LoadLadleSkinIconsPack(LadleShape ladleShape);

    const std::optional<NamedMaterial>& HumanMaterial() const { return humanMaterial_; }
    const engine::MeshPtr& Shape() const { return shape_; }
    const std::vector<NamedMaterial>& LadleSkinsSet() const { return ladleSkinsSet_; }
    const Pictures& LadleSkinIconsPack() const { return ladleSkinIcons_; }
    const Pictures& LadleDefaultSkinIconsPack() const { return shapeIcons_; }
    const Pictures& HumanSkinIconsPack() const { return humanSkinIcons_; }
    std::optional<HumanSkin> LoadedHumanSkin() const { return loadedHumanSkin_; }
    std::optional<LadleShape> LoadedLadleShape() const { return loadedLadleShape_; }
    std::optional<LadleSkin> LoadedLadleSkin() const { return loadedLadleSkin_; }

    // The current skin on the shape in use; none before any skin set was loaded.
    std::optional<engine::Material> GetSelectedLadleSkin() const;
    engine::TexturePtr GetLadleShapeIcon(LadleShape ladleShape) const;
    // DEFAULT: the shape icon of the shape in use; otherwise that skin on the shape in use.
    engine::TexturePtr GetLadleSkinIcon(LadleSkin ladleSkin) const;
    engine::TexturePtr GetHumanSkinIcon(HumanSkin humanSkin) const;
    // The picture a gift's icon names, from whichever loaded icon pack holds it; none if none does.
    engine::TexturePtr FindIcon(const std::string& name) const;

  private:
    struct Loaded;
    // Opens and reads one archive; logs and returns none when it cannot be used.
    std::optional<Loaded> Read(const std::string& archiveName) const;
    // The shape whose skins and icons are shown: the loaded mesh's, else the stored one.
    LadleShape ShapeInUse() const;
    static engine::TexturePtr FindPicture(const Pictures& pictures, const std::string& name);

    AssetManagerSetup setup_;
    std::optional<NamedMaterial> humanMaterial_;
    engine::MeshPtr shape_;
    std::vector<NamedMaterial> ladleSkinsSet_;
    Pictures ladleSkinIcons_, shapeIcons_, humanSkinIcons_;
    std::optional<HumanSkin> loadedHumanSkin_;
    std::optional<LadleShape> loadedLadleShape_;
    std::optional<LadleSkin> loadedLadleSkin_;
    std::optional<LadleShape> ladleSkinIconsShape_;  // the shape of the open skin icon pack
    bool humanSkinIconsOpen_ = false;
    bool shapeIconsOpen_ = false;
};

}  // namespace pellimo
