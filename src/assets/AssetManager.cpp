// AssetManager: loads, fallbacks and look-ups.
#include "assets/AssetManager.h"

#include <filesystem>
#include <set>

#include "assets/AssetsUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetArchive.h"
#include "storage/EnumNames.h"

namespace pellimo {

// One archive's objects turned into the renderer's types, in archive order.
struct AssetManager::Loaded {
    // In archive order, which matters: a human skin uses the front one, and a ladle skin set falls
    // back to its front one.
    std::vector<NamedMaterial> materials;
    std::vector<engine::MeshPtr> meshes;
    Pictures pictures;
    std::vector<engine::ArchiveObject> objects;  // as read, for position rules
    // The full path, kept so a loader that rejects the contents after a good read can name the
    // archive in its error.
    std::string file;
};

namespace {

// The built-in look of each kind, for when not even the DEFAULT archive can be read.
NamedMaterial BuiltInHumanMaterial() { return {"BuiltIn", engine::Material{{0.95f, 0.75f, 0.6f, 1.0f}, nullptr, false}}; }

engine::MeshPtr BuiltInShape() { return engine::meshes::Ladle(); }

// One plain-coloured material per LadleShape, named as GetSelectedLadleSkin looks them up, so its
// match by name works on this set too. The cast needs the enum's values to run from 0 in step with
// its names.
std::vector<NamedMaterial> BuiltInLadleSkins() {
    std::vector<NamedMaterial> set;
    for (size_t i = 0; i < EnumNames<LadleShape>::names.size(); ++i) {
        set.push_back({AssetsUtils::GetLadleSkinMaterialName(static_cast<LadleShape>(i)),
                       engine::Material{{0.85f, 0.2f, 0.65f, 1.0f}, nullptr, false}});
    }
    return set;
}

// The source is const, so its vertices are copied one by one into a local MeshData, which is then
// moved into the shared mesh.
engine::MeshPtr ToMesh(const engine::ArchiveMesh& source, const std::string& name) {
    engine::MeshData data;
    data.vertices.reserve(source.vertices.size());
    for (const auto& v : source.vertices) data.vertices.push_back({v.position, v.normal, v.uv});
    data.indices = source.indices;
    return std::make_shared<engine::Mesh>(std::move(data), name);
}

}  // namespace

AssetManager::AssetManager(AssetManagerSetup setup) : setup_(std::move(setup)) {}
AssetManager::~AssetManager() = default;

void AssetManager::OnEnable() {
    if (setup_.shouldLoadIconsAlways) LoadIcons();
}

// Clears just the guards that stop a pack being read twice. The pictures stay, so icon look-ups
// still answer, and the next load call reads its archive again and replaces them.
void AssetManager::OnDisable() {
    humanSkinIconsOpen_ = false;
    shapeIconsOpen_ = false;
    ladleSkinIconsShape_.reset();
}

// Gives none after logging when the archive cannot be opened or is inconsistent, so a caller need
// not log that case again. Exceptions other than ArchiveError pass through to the caller.
std::optional<AssetManager::Loaded> AssetManager::Read(const std::string& archiveName) const {
    const std::string file =
        (std::filesystem::path(setup_.dataFolder) / AssetsUtils::GetPathToBundle(archiveName)).string();
    try {
        const engine::AssetArchive archive = engine::AssetArchive::Open(file);
        Loaded loaded;
        loaded.file = file;
        loaded.objects = archive.LoadAll();
        // A material's picture dresses a mesh and may tile it (a ladle skin's pattern repeats over
        // the shape); a picture on its own (an icon) is drawn once, its edges clamped.
        std::set<std::string> dressing;
        // Names are gathered before any texture is made, because tiling is chosen in the texture's
        // constructor and a picture may come before the material that uses it.
        for (const auto& object : loaded.objects)
            if (object.material) dressing.insert(object.material->texture);
        for (const auto& object : loaded.objects) {
            if (object.picture)
                loaded.pictures.push_back(
                    std::make_shared<engine::Texture>(*object.picture, object.name, dressing.count(object.name) > 0));
        }
        // Materials wait until all the pictures exist, since a material may precede its picture in
        // the archive.
        for (const auto& object : loaded.objects) {
            if (object.mesh) loaded.meshes.push_back(ToMesh(*object.mesh, object.name));
            if (!object.material) continue;
            engine::Material material{object.material->color, nullptr, false};
            // An empty texture name means a plain coloured material; its texture stays null.
            if (!object.material->texture.empty()) {
                material.texture = FindPicture(loaded.pictures, object.material->texture);
                if (!material.texture) {
                    // Caught at the end of this same function: one missing picture rejects the
                    // whole archive, and the caller moves on to its fallback.
                    throw engine::ArchiveError(file, object.name,
                                               "material's texture \"" + object.material->texture + "\" is not in the archive");
                }
            }
            loaded.materials.push_back({object.name, std::move(material)});
        }
        return loaded;
    } catch (const engine::ArchiveError& e) {
        // In a window run a logged error also turns the exit code to 1, even when a fallback look
        // keeps the game going.
        engine::Log::Error(e.what());
        return std::nullopt;
    }
}

// Tries the skin asked for, then DEFAULT, then the built-in material, so a call that gets past the
// guard ends with a material set and the event raised once.
void AssetManager::LoadHumanSkinAsset(HumanSkin humanSkin) {
    // Compares with what was really loaded. After a skin failed and DEFAULT took its place, asking
    // for that skin again reads its archive again, while asking for DEFAULT returns at once.
    if (loadedHumanSkin_ == humanSkin) return;
    for (HumanSkin attempt : {humanSkin, HumanSkin::DEFAULT}) {
        auto loaded = Read(AssetsUtils::GetHumanSkinPath(attempt));
        if (loaded && !loaded->materials.empty()) {
            humanMaterial_ = loaded->materials.front();
            loadedHumanSkin_ = attempt;
            // Raised after both fields are set, so a listener that asks the manager back sees the
            // new skin.
            OnHumanSkinLoaded.Raise(*humanMaterial_);
            return;
        }
        // A failed read was logged by Read; this covers an archive that was read but has nothing
        // to use.
        if (loaded) engine::Log::Error(loaded->file + ": -: a human skin archive holds no material");
        // When DEFAULT itself was asked for, the list holds it twice; stopping here avoids a
        // second read and a second error.
        if (attempt == HumanSkin::DEFAULT) break;
    }
    humanMaterial_ = BuiltInHumanMaterial();
    // The built-in look counts as DEFAULT, so a later request for DEFAULT does not retry the
    // archive while this stands.
    loadedHumanSkin_ = HumanSkin::DEFAULT;
    OnHumanSkinLoaded.Raise(*humanMaterial_);
}

// Same order of attempts as the human skin. The shape recorded here also steers ShapeInUse, and
// through it which skin material and icons are picked.
void AssetManager::LoadLadleShapeAsset(LadleShape ladleShape) {
    if (loadedLadleShape_ == ladleShape) return;
    for (LadleShape attempt : {ladleShape, LadleShape::DEFAULT}) {
        auto loaded = Read(AssetsUtils::GetLadleShapePath(attempt));
        if (loaded) {
            // The shape's mesh is the archive's third object.
            if (loaded->objects.size() >= 3 && loaded->objects[2].mesh) {
                // The position counts objects of every kind: with a material, a picture and then a
                // mesh, the mesh is objects[2] but meshes[0], so it is converted from the raw
                // object.
                shape_ = ToMesh(*loaded->objects[2].mesh, loaded->objects[2].name);
                loadedLadleShape_ = attempt;
                OnLadleShapeLoaded.Raise(shape_);
                return;
            }
            engine::Log::Error(loaded->file + ": -: a ladle shape archive has its mesh as its third object");
        }
        if (attempt == LadleShape::DEFAULT) break;
    }
    shape_ = BuiltInShape();
    loadedLadleShape_ = LadleShape::DEFAULT;
    OnLadleShapeLoaded.Raise(shape_);
}

// Keeps the archive's whole set of materials, not one: GetSelectedLadleSkin picks by shape at each
// call, so a change of shape needs no reload here.
void AssetManager::LoadLadleSkinsAssets(LadleSkin ladleSkin) {
    if (loadedLadleSkin_ == ladleSkin) return;
    for (LadleSkin attempt : {ladleSkin, LadleSkin::DEFAULT}) {
        auto loaded = Read(AssetsUtils::GetLadleSkinsPath(attempt));
        if (loaded && !loaded->materials.empty()) {
            ladleSkinsSet_ = std::move(loaded->materials);
            loadedLadleSkin_ = attempt;
            OnLadleSkinLoaded.Raise(ladleSkinsSet_);
            return;
        }
        if (loaded) engine::Log::Error(loaded->file + ": -: a ladle skin archive holds no material");
        if (attempt == LadleSkin::DEFAULT) break;
    }
    ladleSkinsSet_ = BuiltInLadleSkins();
    loadedLadleSkin_ = LadleSkin::DEFAULT;
    OnLadleSkinLoaded.Raise(ladleSkinsSet_);
}

void AssetManager::LoadIcons() {
    LoadHumanSkinIconsPack();
    LoadLadleShapeIcons();
    // Asks the setup's callback, which may be unset, rather than ShapeInUse, so a shape already
    // loaded does not decide which pack is opened.
    LoadLadleSkinIconsPack(setup_.ladleShapeInUse ? setup_.ladleShapeInUse() : LadleShape::DEFAULT);
}

void AssetManager::LoadHumanSkinIconsPack() {
    if (humanSkinIconsOpen_) return;
    auto loaded = Read(AssetsUtils::GetHumanSkinIconsPackPath());
    // No fallback for icons: a failed read leaves the guard open and the old pictures in place,
    // raises no event, and the next call tries again.
    if (!loaded) return;
    humanSkinIconsOpen_ = true;
    humanSkinIcons_ = std::move(loaded->pictures);
    OnHumanSkinIconsPackLoaded.Raise(humanSkinIcons_);
}

void AssetManager::LoadLadleShapeIcons() {
    if (shapeIconsOpen_) return;
    auto loaded = Read(AssetsUtils::GetLadleShapeIconsPath());
    if (!loaded) return;
    shapeIconsOpen_ = true;
    shapeIcons_ = std::move(loaded->pictures);
    // These pictures also serve as the icons of the DEFAULT ladle skin; see GetLadleSkinIcon.
    OnLadleDefaultSkinIconsPackLoaded.Raise(shapeIcons_);
}

void AssetManager::LoadLadleSkinIconsPack(LadleShape ladleShape) {
    // The guard looks at the open pack's own shape: a shape won as a gift (loaded without this
    // step) still gets its skins' icons on the next call.
    if (ladleSkinIconsShape_ == ladleShape) return;
    auto loaded = Read(AssetsUtils::GetLadleSkinIconsPackPath(ladleShape));
    if (!loaded) return;
    // One shape's pack is held at a time; going from shape A to B and back to A reads A's archive
    // twice.
    ladleSkinIconsShape_ = ladleShape;
    ladleSkinIcons_ = std::move(loaded->pictures);
    OnLadleSkinIconsPackLoaded.Raise(ladleSkinIcons_);
}

// A loaded shape wins over the callback, even if the two differ; the callback answers only until
// the first shape load.
LadleShape AssetManager::ShapeInUse() const {
    if (loadedLadleShape_) return *loadedLadleShape_;
    return setup_.ladleShapeInUse ? setup_.ladleShapeInUse() : LadleShape::DEFAULT;
}

// None until a skin set has been loaded. The material is returned by value, but its texture is
// shared with the set.
std::optional<engine::Material> AssetManager::GetSelectedLadleSkin() const {
    if (ladleSkinsSet_.empty()) return std::nullopt;
    const std::string name = AssetsUtils::GetLadleSkinMaterialName(ShapeInUse());
    for (const auto& m : ladleSkinsSet_) {
        if (m.name == name) return m.material;
    }
    // A set without this shape's material: the DEFAULT shape's, else the first.
    const std::string fallback = AssetsUtils::GetLadleSkinMaterialName(LadleShape::DEFAULT);
    for (const auto& m : ladleSkinsSet_) {
        if (m.name == fallback) return m.material;
    }
    return ladleSkinsSet_.front().material;
}

// The first match in archive order wins when names repeat; null when there is none. Read relies on
// that null to detect a missing texture.
engine::TexturePtr AssetManager::FindPicture(const Pictures& pictures, const std::string& name) {
    for (const auto& p : pictures) {
        if (p->Name() == name) return p;
    }
    return nullptr;
}

engine::TexturePtr AssetManager::FindIcon(const std::string& name) const {
    // The order settles a name found in several packs: ladle skins first, then shapes, then human
    // skins.
    for (const Pictures* pack : {&ladleSkinIcons_, &shapeIcons_, &humanSkinIcons_})
        if (engine::TexturePtr icon = FindPicture(*pack, name)) return icon;
    return nullptr;
}

// Null when neither this shape's icon nor the DEFAULT shape's is there, as before
// LoadLadleShapeIcons has succeeded.
engine::TexturePtr AssetManager::GetLadleShapeIcon(LadleShape ladleShape) const {
    if (auto icon = FindPicture(shapeIcons_, AssetsUtils::GetLadleShapeIconName(ladleShape, LadleSkin::DEFAULT))) return icon;
    return FindPicture(shapeIcons_, AssetsUtils::GetLadleShapeIconName(LadleShape::DEFAULT, LadleSkin::DEFAULT));
}

engine::TexturePtr AssetManager::GetLadleSkinIcon(LadleSkin ladleSkin) const {
    const LadleShape shape = ShapeInUse();
    // The DEFAULT skin is answered from the shape icons and never looked up in the skin pack; the
    // other skins use that pack first and come back to the shape's icon when it lacks them.
    if (ladleSkin == LadleSkin::DEFAULT) return GetLadleShapeIcon(shape);
    if (auto icon = FindPicture(ladleSkinIcons_, AssetsUtils::GetLadleShapeIconName(shape, ladleSkin))) return icon;
    return GetLadleShapeIcon(shape);
}

engine::TexturePtr AssetManager::GetHumanSkinIcon(HumanSkin humanSkin) const {
    if (auto icon = FindPicture(humanSkinIcons_, AssetsUtils::GetHumanSkinIconName(humanSkin))) return icon;
    // An unknown skin shows the DEFAULT skin's icon; the result is still null while the pack is
    // not loaded, so callers must allow for that.
    return FindPicture(humanSkinIcons_, AssetsUtils::GetHumanSkinIconName(HumanSkin::DEFAULT));
}

}  // namespace pellimo
