// The Storage facade and the Asset record.
#include "storage/Storage.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/Errors.h"
#include "storage/ProgressFixture.h"

namespace {

using namespace pellimo;
using testing_support::ProgressFolder;
using testing_support::ReadFile;

// Puts the Storage facade through its life on a temporary progress folder, and checks how assets
// compare and hash. Changes made through the enabled facade are read back from the same object and
// from a separate launch on that folder, so a value held only in memory would fail. Progress calls
// before Enable or after Disable must throw. The shared instance outlives a single test, so the
// test that enables it also disables it.
TEST(Storage, EnabledOnAFolderItServesAndSavesTheProgress) {
    ProgressFolder folder;
    Storage storage;
    EXPECT_FALSE(storage.IsEnabled());
    EXPECT_THROW(storage.Coins(), engine::InvalidOperationError);
    storage.Enable(folder.Path());
    testing_support::ChangeEverything(storage);
    testing_support::ExpectEverythingChanged(storage);
    testing_support::ExpectEverythingChanged(*folder.Launch());

    // Enabling again loads what is saved, as a new launch does.
    storage.Enable(folder.Path());
    testing_support::ExpectEverythingChanged(storage);

    storage.DeleteAllSaves();
    EXPECT_EQ(storage.UserId(), "");
    EXPECT_TRUE(storage.PurchasedLadleSkins().empty());
    // Deleting must reach the disk as well as the loaded values, or the next launch would bring
    // the old progress back.
    EXPECT_FALSE(std::filesystem::exists(folder.File("humans_skins.json")));
    EXPECT_EQ(folder.Launch()->Coins(), 0);

    storage.Disable();
    EXPECT_THROW(storage.PurchaseItem(HumanSkinAsset{}), engine::InvalidOperationError);
}

TEST(Storage, TheSharedStorageIsOneObjectThatCanBeReset) {
    ProgressFolder folder;
    Storage& shared = Storage::Shared();
    EXPECT_EQ(&shared, &Storage::Shared());
    shared.Enable(folder.Path());
    shared.PurchaseItem(HumanSkinAsset{HumanSkin::NINJA});
    // The purchase is on disk with no separate save call, and DEFAULT is listed although only
    // NINJA was bought.
    EXPECT_EQ(ReadFile(folder.File("humans_skins.json")), "[\"DEFAULT\",\"NINJA\"]");
    shared.Disable();
    EXPECT_FALSE(Storage::Shared().IsEnabled());
}

TEST(Asset, EqualWhenKindAndValueAreEqual) {
    const Asset ninja = HumanSkinAsset{HumanSkin::NINJA};
    // NINJA, LEO and PIG all have the value 6: only the kind tells them apart.
    const Asset leo = LadleSkinAsset{LadleSkin::LEO};
    const Asset pig = LadleShapeAsset{LadleShape::PIG};
    EXPECT_EQ(ninja, Asset(HumanSkinAsset{HumanSkin::NINJA}));
    EXPECT_NE(ninja, leo);
    EXPECT_NE(leo, pig);
    EXPECT_NE(ninja, Asset(HumanSkinAsset{HumanSkin::SANTA}));
    EXPECT_EQ(std::hash<Asset>{}(pig), 6u);
    EXPECT_EQ(ninja.Type(), ItemType::HUMAN_SKIN);
    EXPECT_EQ(leo.Type(), ItemType::LADLE_SKIN);
    EXPECT_EQ(pig.Type(), ItemType::LADLE_FORM);
    // Stops the test here on an empty result, because the next line dereferences it.
    ASSERT_TRUE(leo.As<LadleSkinAsset>());
    EXPECT_EQ(leo.As<LadleSkinAsset>()->ladleSkin, LadleSkin::LEO);
    EXPECT_FALSE(leo.As<HumanSkinAsset>());
    // Four inserts with ninja repeated leave three elements: an equal number must not merge
    // different kinds.
    std::unordered_set<Asset> set{ninja, leo, pig, ninja};
    EXPECT_EQ(set.size(), 3u);
}

}  // namespace
