// The content checker on the cosmetic archives: the shipped ones pass, and a missing archive, a
// pack without an icon, two icons alike and a shape without its mesh in third place each give a
// line naming the archive and the object.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>

#include "assets/AssetsUtils.h"
#include "assets/CosmeticArchivesCheck.h"
#include "engine/platform/AssetArchive.h"
#include "platform/TempFolder.h"

namespace pellimo {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

const fs::path kShipped = fs::path(PELLIMO_BINARY).parent_path() / "data";

class CosmeticArchivesCheckTest : public ::testing::Test {
protected:
    CosmeticArchivesCheckTest() {
        fs::create_directories(Bundles());
        for (const auto& e : fs::directory_iterator(kShipped / "AssetBundles" / "Android"))
            fs::copy_file(e.path(), Bundles() / e.path().filename());
    }
    fs::path Bundles() const { return copy_.Path() / "AssetBundles" / "Android"; }
    std::vector<std::string> Lines() const {
        ContentErrors errors;
        CheckCosmeticArchives(copy_.Path(), errors);
        std::vector<std::string> lines;
        for (const auto& e : errors) lines.push_back(e.ToLine());
        return lines;
    }
    TempFolder copy_;
};

TEST_F(CosmeticArchivesCheckTest, TheShippedArchivesPass) { EXPECT_EQ(Lines(), std::vector<std::string>{}); }

TEST_F(CosmeticArchivesCheckTest, EachFaultIsOneLineNamingArchiveAndObject) {
    fs::remove(Bundles() / "human_ufo");
    // The bear's skin icons in place of the pig's: every pig icon is missing.
    fs::copy_file(Bundles() / "ladleicons_bear", Bundles() / "ladleicons_pig", fs::copy_options::overwrite_existing);
    engine::ArchiveWriter shape;
    shape.AddMesh("Jaw", {});
    shape.AddMaterial("One", {});
    shape.AddMaterial("Two", {});
    shape.Write((Bundles() / "ladleshape_jaw").string());

    const auto lines = Lines();
    const std::string b = Bundles().generic_string() + "/";
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has(b + "human_ufo: unusable archive (-: missing)")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has(b + "ladleicons_pig: pig_cow: icon missing"));
    EXPECT_TRUE(has(b + "ladleshape_jaw: Two: the shape's mesh must be the archive's third object"));
    EXPECT_EQ(lines.size(), 1u + 11u + 1u);
}

TEST_F(CosmeticArchivesCheckTest, TwoIconsAlikeAreRefused) {
    auto objects = engine::AssetArchive::Open((Bundles() / "humanskin_icon").string()).LoadAll();
    engine::ArchiveWriter pack;
    // Every icon under its own name, but the ninja's drawn as the agent.
    for (const auto& o : objects) {
        const auto& picture = o.name == "ninja" ? *objects.front().picture : *o.picture;
        std::string encoded;
        stbi_write_png_to_func(
            [](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); }, &encoded,
            picture.Width(), picture.Height(), 4, picture.Rgba().data(), picture.Width() * 4);
        pack.AddPicture(o.name, encoded);
    }
    pack.Write((Bundles() / "humanskin_icon").string());
    EXPECT_EQ(Lines(), std::vector<std::string>{Bundles().generic_string() +
                                                "/humanskin_icon: ninja: icon is the same picture as \"agent\""});
}

}  // namespace
}  // namespace pellimo
