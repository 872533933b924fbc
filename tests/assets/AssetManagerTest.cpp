// The asset manager on fixture archives: names over every member, loads and their events, the
// icon look-ups, and what a damaged or missing archive falls back to (DEFAULT, then built-in art)
// without touching anything stored.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "assets/AssetManager.h"
#include "assets/AssetsUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetArchive.h"
#include "platform/TempFolder.h"
#include "storage/EnumNames.h"

namespace pellimo {
namespace {

using testing_support::TempFolder;

// These strings are keys into the archives, so a change in spelling loses the asset. Human skins
// and shapes drop the underscore (IRON_MAN becomes ironman), ladle skins keep it (abstract_noise),
// material names are capitalised by word (HorseShoe), and an icon's name joins shape and skin, as
// in horseshoe_abstract_noise.
TEST(AssetsUtilsTest, NamesFollowTheMemberNames) {
    EXPECT_EQ(AssetsUtils::GetPathToBundle("humanskin_icon"), "AssetBundles/Android/humanskin_icon");
    EXPECT_EQ(AssetsUtils::GetHumanSkinPath(HumanSkin::IRON_MAN), "human_ironman");
    EXPECT_EQ(AssetsUtils::GetLadleSkinsPath(LadleSkin::ABSTRACT_NOISE), "ladleskin_abstract_noise");
    EXPECT_EQ(AssetsUtils::GetLadleShapePath(LadleShape::HORSE_SHOE), "ladleshape_horseshoe");
    EXPECT_EQ(AssetsUtils::GetLadleSkinIconsPackPath(LadleShape::BEAR), "ladleicons_bear");
    EXPECT_EQ(AssetsUtils::GetLadleSkinMaterialName(LadleShape::HORSE_SHOE), "HorseShoe");
    EXPECT_EQ(AssetsUtils::GetLadleSkinMaterialName(LadleShape::DEFAULT), "Default");
    EXPECT_EQ(AssetsUtils::GetHumanSkinIconName(HumanSkin::IRON_MAN), "ironman");
    EXPECT_EQ(AssetsUtils::GetLadleShapeIconName(LadleShape::HORSE_SHOE, LadleSkin::ABSTRACT_NOISE),
              "horseshoe_abstract_noise");
    EXPECT_EQ(AssetsUtils::GetLadleShapeIconName(LadleShape::BEAR, LadleSkin::DEFAULT), "bear_default");
}

// The set swallows repeats, so two members sharing an archive name would bring the count below 44:
// 12 human skins, 12 ladle skins, 9 shapes, 9 icon packs and 2 shared icon archives. Adding a
// member means raising its number here.
TEST(AssetsUtilsTest, EveryMemberHasADistinctArchive) {
    std::set<std::string> names;
    for (size_t i = 0; i < EnumNames<HumanSkin>::names.size(); ++i)
        names.insert(AssetsUtils::GetHumanSkinPath(static_cast<HumanSkin>(i)));
    for (size_t i = 0; i < EnumNames<LadleSkin>::names.size(); ++i)
        names.insert(AssetsUtils::GetLadleSkinsPath(static_cast<LadleSkin>(i)));
    for (size_t i = 0; i < EnumNames<LadleShape>::names.size(); ++i) {
        names.insert(AssetsUtils::GetLadleShapePath(static_cast<LadleShape>(i)));
        names.insert(AssetsUtils::GetLadleSkinIconsPackPath(static_cast<LadleShape>(i)));
    }
    names.insert(AssetsUtils::GetLadleShapeIconsPath());
    names.insert(AssetsUtils::GetHumanSkinIconsPackPath());
    EXPECT_EQ(names.size(), 12u + 12u + 9u + 9u + 2u);
    // Valid human skins are 0 to 11, so 12 is the first value past the end, and it must throw
    // instead of yielding a name.
    EXPECT_THROW(AssetsUtils::GetHumanSkinPath(static_cast<HumanSkin>(12)), engine::ArgumentOutOfRangeError);
}

// Encodes in memory: the library hands its bytes to a callback, which appends them to the string
// passed as context, so it works however many pieces they come in. The last two numbers are 4
// channels and a row stride of 4 bytes.
std::string OnePixelPng(unsigned char shade) {
    const unsigned char pixel[] = {shade, shade, shade, 255};
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
        &png, 1, 1, 4, pixel, 4);
    return png;
}

// A single triangle in the plane y = 0, with corners at the origin, (size, 0, 0) and (0, 0, size).
// The index order 0, 2, 1 makes it face +y, like the direction stored with each corner. Its
// largest x equals size, so tests tell meshes apart by their bounds.
engine::ArchiveMesh Quad(float size) {
    engine::ArchiveMesh mesh;
    mesh.vertices = {{{0, 0, 0}, {0, 1, 0}, {0, 0}}, {{size, 0, 0}, {0, 1, 0}, {1, 0}}, {{0, 0, size}, {0, 1, 0}, {0, 1}}};
    mesh.indices = {0, 2, 1};
    return mesh;
}

// Every test gets its own fixture and so its own empty archive folder. A test first writes the
// archives it wants, then builds a manager on that folder; whatever it leaves out counts as a
// missing archive.
class AssetManagerTest : public ::testing::Test {
protected:
    AssetManagerTest() {
        std::filesystem::create_directories(Bundles());
        // The error count is shared by the whole process, so without this reset the exact counts
        // below would include errors logged by earlier tests.
        engine::Log::ResetCounts();
    }
    std::filesystem::path Bundles() const { return folder_.Path() / "AssetBundles" / "Android"; }
    void Write(const std::string& name, const engine::ArchiveWriter& writer) const { writer.Write((Bundles() / name).string()); }
    // Two materials are written so that taking the wrong one shows up by name, and red serves as a
    // fingerprint of the archive that was loaded.
    void WriteHumanSkin(HumanSkin skin, float red) const {
        engine::ArchiveWriter w;
        w.AddPicture("pattern", OnePixelPng(200));
        w.AddMaterial("Skin", {{red, 0.5f, 0.5f, 1.0f}, "pattern"});
        w.AddMaterial("Second", {});
        Write(AssetsUtils::GetHumanSkinPath(skin), w);
    }
    // The order of these calls matters, because the manager takes the shape from the third object.
    // The collider is a mesh too, but only 0.1 wide, so picking it by mistake would show in the
    // bounds.
    void WriteShape(LadleShape shape, float size) const {
        engine::ArchiveWriter w;
        w.AddMaterial("Preview", {});
        w.AddMesh("Collider", Quad(0.1f));
        w.AddMesh("Shape", Quad(size));
        Write(AssetsUtils::GetLadleShapePath(shape), w);
    }
    // Holds one material for each of two shapes. Blue is 0 for DEFAULT and 1 for HORSE_SHOE, so a
    // colour read back tells which shape's material was chosen.
    void WriteLadleSkin(LadleSkin skin, float green) const {
        engine::ArchiveWriter w;
        for (LadleShape shape : {LadleShape::DEFAULT, LadleShape::HORSE_SHOE}) {
            w.AddMaterial(AssetsUtils::GetLadleSkinMaterialName(shape),
                          {{0.1f, green, shape == LadleShape::DEFAULT ? 0.0f : 1.0f, 1.0f}, ""});
        }
        Write(AssetsUtils::GetLadleSkinsPath(skin), w);
    }
    void WriteIcons(const std::string& archive, const std::vector<std::string>& names) const {
        engine::ArchiveWriter w;
        for (const auto& n : names) w.AddPicture(n, OnePixelPng(static_cast<unsigned char>(n.size())));
        Write(archive, w);
    }
    // The shape in use is handed over as a callback, so a test can change shapeInUse_ after
    // building the manager and still be followed. The callback captures this, so the manager must
    // not outlive the fixture.
    AssetManager Manager() { return AssetManager({folder_.Path().string(), [this] { return shapeInUse_; }, false}); }

    TempFolder folder_;
    LadleShape shapeInUse_ = LadleShape::DEFAULT;
};

// Two signs show that the second load stops early: the event count stays at 1, and no error is
// logged although the archive is gone by then.
TEST_F(AssetManagerTest, LoadingTheSameSkinTwiceOpensItOnceAndRaisesOnce) {
    WriteHumanSkin(HumanSkin::NINJA, 0.25f);
    AssetManager manager = Manager();
    int raised = 0;
    manager.OnHumanSkinLoaded += [&](const NamedMaterial& m) {
        ++raised;
        EXPECT_EQ(m.name, "Skin");  // the first material of the archive
    };
    manager.LoadHumanSkinAsset(HumanSkin::NINJA);
    std::filesystem::remove(Bundles() / "human_ninja");  // a second open would now fail
    manager.LoadHumanSkinAsset(HumanSkin::NINJA);
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(manager.HumanMaterial());
    EXPECT_FLOAT_EQ(manager.HumanMaterial()->material.color.r, 0.25f);
    ASSERT_TRUE(manager.HumanMaterial()->material.texture);
    EXPECT_EQ(manager.HumanMaterial()->material.texture->Name(), "pattern");
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

TEST_F(AssetManagerTest, TheShapeIsTheThirdObjectAndTheSkinFollowsTheShapeInUse) {
    WriteShape(LadleShape::HORSE_SHOE, 2.0f);
    WriteLadleSkin(LadleSkin::COW, 0.7f);
    AssetManager manager = Manager();
    EXPECT_FALSE(manager.GetSelectedLadleSkin());  // no set loaded yet
    // Changed after the manager was built, and before the skin is asked for: the set holds a
    // material for each shape, and the one returned is chosen by the shape in use.
    shapeInUse_ = LadleShape::HORSE_SHOE;
    manager.LoadLadleShapeAsset(LadleShape::HORSE_SHOE);
    manager.LoadLadleSkinsAssets(LadleSkin::COW);
    ASSERT_TRUE(manager.Shape());
    EXPECT_EQ(manager.Shape()->Name(), "Shape");
    EXPECT_FLOAT_EQ(manager.Shape()->BoundsMax().x, 2.0f);
    ASSERT_TRUE(manager.GetSelectedLadleSkin());
    EXPECT_FLOAT_EQ(manager.GetSelectedLadleSkin()->color.b, 1.0f);  // HorseShoe, not Default
    EXPECT_EQ(manager.LadleSkinsSet().size(), 2u);
}

TEST_F(AssetManagerTest, IconLookUpsFollowTheShapeInUse) {
    // The skin DEFAULT has its icon in this shared archive, one per shape, while the other skins
    // come from the pack of the shape itself. That is why the bear pack below has no bear_default.
    WriteIcons("ladleicons_default_icons", {"default_default", "bear_default", "horseshoe_default"});
    WriteIcons("ladleicons_bear", {"bear_cow", "bear_stars"});
    WriteIcons("humanskin_icon", {"default", "ironman"});
    shapeInUse_ = LadleShape::BEAR;
    AssetManager manager = Manager();
    manager.LoadIcons();
    ASSERT_TRUE(manager.GetLadleSkinIcon(LadleSkin::DEFAULT));
    EXPECT_EQ(manager.GetLadleSkinIcon(LadleSkin::DEFAULT)->Name(), "bear_default");  // from the shape icons
    EXPECT_EQ(manager.GetLadleSkinIcon(LadleSkin::STARS)->Name(), "bear_stars");
    EXPECT_EQ(manager.GetHumanSkinIcon(HumanSkin::IRON_MAN)->Name(), "ironman");
    // Missing names answer with the DEFAULT item's icon.
    EXPECT_EQ(manager.GetLadleSkinIcon(LadleSkin::GOLD)->Name(), "bear_default");
    EXPECT_EQ(manager.GetHumanSkinIcon(HumanSkin::ZEK)->Name(), "default");
}

// Loading the PIG shape leaves the BEAR icons open. A guard that compared the request with the
// loaded shape would find PIG already there, skip the load and keep showing bear icons; comparing
// with the open pack's shape lets it through.
TEST_F(AssetManagerTest, TheSkinIconGuardLooksAtTheOpenPacksShape) {
    WriteIcons("ladleicons_bear", {"bear_cow"});
    WriteIcons("ladleicons_pig", {"pig_cow"});
    WriteShape(LadleShape::PIG, 1.0f);
    AssetManager manager = Manager();
    manager.LoadLadleSkinIconsPack(LadleShape::BEAR);
    manager.LoadLadleShapeAsset(LadleShape::PIG);  // won as a gift: no icon step before
    int raised = 0;
    manager.OnLadleSkinIconsPackLoaded += [&](const Pictures&) { ++raised; };
    manager.LoadLadleSkinIconsPack(LadleShape::PIG);
    EXPECT_EQ(raised, 1);
    // Both packs hold a cow, so the name tells which one answered. shapeInUse_ is still DEFAULT
    // here, so the icon follows the pack last loaded.
    EXPECT_EQ(manager.GetLadleSkinIcon(LadleSkin::COW)->Name(), "pig_cow");
}

// Follows the fallback in two stages. NINJA is unreadable, which logs one error, and DEFAULT loads
// in its place. CLAW and then the DEFAULT shape are both missing, which brings the count to 3 and
// ends at the placeholder.
TEST_F(AssetManagerTest, ABadItemArchiveFallsBackToDefaultAndThenToBuiltInArt) {
    WriteHumanSkin(HumanSkin::DEFAULT, 0.9f);
    std::ofstream(Bundles() / "human_ninja") << "not a zip";
    AssetManager manager = Manager();
    std::vector<std::string> loaded;
    manager.OnHumanSkinLoaded += [&](const NamedMaterial& m) { loaded.push_back(m.name); };
    manager.LoadHumanSkinAsset(HumanSkin::NINJA);
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    // The manager reports the item it really holds, not the one asked for.
    EXPECT_EQ(manager.LoadedHumanSkin(), HumanSkin::DEFAULT);
    EXPECT_FLOAT_EQ(manager.HumanMaterial()->material.color.r, 0.9f);

    // No archive at all for shapes: DEFAULT is missing too, so the placeholder ladle is used.
    engine::MeshPtr shape;
    manager.OnLadleShapeLoaded += [&](const engine::MeshPtr& m) { shape = m; };
    manager.LoadLadleShapeAsset(LadleShape::CLAW);
    ASSERT_TRUE(shape);
    // The placeholder is announced through the same event as a loaded shape, so listeners receive
    // the very mesh the manager keeps.
    EXPECT_EQ(manager.Shape(), shape);
    EXPECT_EQ(manager.LoadedLadleShape(), LadleShape::DEFAULT);
    EXPECT_EQ(engine::Log::ErrorCount(), 3);  // CLAW and DEFAULT, one line each
    // The failed NINJA attempt raised no event of its own; listeners heard just once, for the
    // DEFAULT skin that replaced it.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Skin"}));
}

// This archive opens without trouble and has three objects, but the third is a material. The two
// meshes before it must not be taken instead: their size is 1, while the DEFAULT shape expected as
// the fallback is 3 wide. DEFAULT loads, so there is one error and no placeholder.
TEST_F(AssetManagerTest, AShapeArchiveWithoutAMeshAtItsThirdPlaceIsRefused) {
    engine::ArchiveWriter w;
    w.AddMesh("One", Quad(1));
    w.AddMesh("Two", Quad(1));
    w.AddMaterial("NotAMesh", {});
    Write("ladleshape_jaw", w);
    WriteShape(LadleShape::DEFAULT, 3.0f);
    AssetManager manager = Manager();
    manager.LoadLadleShapeAsset(LadleShape::JAW);
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    EXPECT_EQ(manager.LoadedLadleShape(), LadleShape::DEFAULT);
    EXPECT_FLOAT_EQ(manager.Shape()->BoundsMax().x, 3.0f);
}

}  // namespace
}  // namespace pellimo
