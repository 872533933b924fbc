// The content checker's look at the cosmetic archives.
#include "assets/CosmeticArchivesCheck.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "assets/AssetsUtils.h"
#include "engine/platform/AssetArchive.h"
#include "storage/EnumNames.h"

namespace pellimo {
namespace {

// Opens the archive of every cosmetic item and every icon pack, and appends a fault for whatever
// cannot be read or lacks an expected object. CheckCosmeticArchives takes the names from
// AssetsUtils and passes them to a Checker, which writes into the caller's error list.
// Checker::Load returns the objects, or records a fault and returns nothing, so the content tests
// are skipped and the run goes on to the next archive. Members casts indexes to enumerators, which
// needs values that run from 0 without gaps, in the order of EnumNames.
template <class E>
std::vector<E> Members() {
    std::vector<E> out;
    for (size_t i = 0; i < EnumNames<E>::names.size(); ++i) out.push_back(static_cast<E>(i));
    return out;
}

struct Checker {
    std::filesystem::path folder;
    // A reference, so faults go straight into the caller's list, which must outlive the Checker.
    ContentErrors& errors;

    std::string File(const std::string& archive) const { return (folder / AssetsUtils::GetPathToBundle(archive)).generic_string(); }

    // Only ArchiveError becomes a fault; any other exception passes through and ends the whole
    // check.
    std::optional<std::vector<engine::ArchiveObject>> Load(const std::string& archive) {
        try {
            return engine::AssetArchive::Open(File(archive)).LoadAll();
        } catch (const engine::ArchiveError& e) {
            // The error's line starts with the file, which the fault names already.
            std::string what = e.what();
            // Cuts the prefix only when the text begins with it; the 2 covers the colon and space.
            // "x/bear: bad entry" for file x/bear becomes "bad entry".
            if (what.rfind(File(archive) + ": ", 0) == 0) what.erase(0, File(archive).size() + 2);
            errors.push_back({File(archive), "", "", "unusable archive (" + what + ")"});
            return std::nullopt;
        }
    }

    void Fault(const std::string& archive, const std::string& object, const std::string& message) {
        errors.push_back({File(archive), object, "", message});
    }

    // Every wanted picture is there under its name, and no two pictures of the pack are alike.
    void IconPack(const std::string& archive, const std::vector<std::string>& wanted) {
        auto objects = Load(archive);
        // Load has already recorded the fault, so an unreadable pack gives one fault instead of
        // one per wanted icon.
        if (!objects) return;
        std::map<std::string, const engine::Image*> pictures;
        std::map<size_t, std::string> seen;
        for (const auto& o : *objects) {
            if (!o.picture) continue;
            pictures[o.name] = o.picture.get();
            const auto& rgba = o.picture->Rgba();
            // Likeness is judged by a hash of the raw pixel bytes, whatever the icons are called;
            // the string_view lends those bytes to the hash without copying them.
            const size_t hash = std::hash<std::string_view>{}(
                std::string_view(reinterpret_cast<const char*>(rgba.data()), rgba.size()));
            // emplace keeps the first entry for a hash, so if a, b and c are the same picture, b
            // and c are each reported against a.
            if (auto [it, fresh] = seen.emplace(hash, o.name); !fresh)
                Fault(archive, o.name, "icon is the same picture as \"" + it->second + "\"");
        }
        for (const auto& name : wanted) {
            if (!pictures.count(name)) Fault(archive, name, "icon missing");
        }
    }
};

}  // namespace

void CheckCosmeticArchives(const std::filesystem::path& dataFolder, ContentErrors& errors) {
    Checker c{dataFolder, errors};
    for (HumanSkin skin : Members<HumanSkin>()) {
        const std::string archive = AssetsUtils::GetHumanSkinPath(skin);
        auto objects = c.Load(archive);
        bool hasMaterial = false;
        // An unread archive counts as an empty list here, and the test of objects below keeps it
        // from getting a second fault.
        for (const auto& o : objects.value_or(std::vector<engine::ArchiveObject>{})) hasMaterial |= o.material != nullptr;
        if (objects && !hasMaterial) c.Fault(archive, "", "a human skin archive holds at least one material");
    }
    for (LadleShape shape : Members<LadleShape>()) {
        const std::string archive = AssetsUtils::GetLadleShapePath(shape);
        auto objects = c.Load(archive);
        // The size is tested first, because index 2 exists only with three or more objects; the
        // fault's object name below makes the same choice.
        if (objects && (objects->size() < 3 || !(*objects)[2].mesh))
            c.Fault(archive, objects->size() < 3 ? "" : (*objects)[2].name, "the shape's mesh must be the archive's third object");
    }
    for (LadleSkin skin : Members<LadleSkin>()) {
        const std::string archive = AssetsUtils::GetLadleSkinsPath(skin);
        auto objects = c.Load(archive);
        if (!objects) continue;
        std::set<std::string> materials;
        for (const auto& o : *objects) {
            if (o.material) materials.insert(o.name);
        }
        // Every skin needs a material for every shape, so a new shape calls for one more material
        // in each ladle skin archive. Materials with other names are ignored.
        for (LadleShape shape : Members<LadleShape>()) {
            const std::string name = AssetsUtils::GetLadleSkinMaterialName(shape);
            if (!materials.count(name)) c.Fault(archive, name, "no material for this ladle shape");
        }
    }
    std::vector<std::string> humanIcons, shapeIcons;
    for (HumanSkin skin : Members<HumanSkin>()) humanIcons.push_back(AssetsUtils::GetHumanSkinIconName(skin));
    c.IconPack(AssetsUtils::GetHumanSkinIconsPackPath(), humanIcons);
    for (LadleShape shape : Members<LadleShape>()) {
        shapeIcons.push_back(AssetsUtils::GetLadleShapeIconName(shape, LadleSkin::DEFAULT));
        std::vector<std::string> skinIcons;
        for (LadleSkin skin : Members<LadleSkin>()) {
            // DEFAULT is left out because its icon belongs to the shared shape icon pack, gathered
            // in shapeIcons and checked once after the loop.
            if (skin != LadleSkin::DEFAULT) skinIcons.push_back(AssetsUtils::GetLadleShapeIconName(shape, skin));
        }
        c.IconPack(AssetsUtils::GetLadleSkinIconsPackPath(shape), skinIcons);
    }
    c.IconPack(AssetsUtils::GetLadleShapeIconsPath(), shapeIcons);
}

}  // namespace pellimo
