// The shop's content faults: each names the file, the field and the value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/TempFolder.h"
#include "shop/ShopContent.h"

namespace pellimo {
namespace {

namespace fs = std::filesystem;

// Spoils one file at a time in a temporary copy of the real shop content and looks for the line
// that ReadShopContent reports for it. The reader collects its faults in a list, so one reading
// can give several: the table test searches the list for its line, while the misspelling test
// wants exactly one entry. A folder with no shop in it gives empty content and no fault.
TEST(ShopContentFaultsTest, EachFaultIsOneLineNamingFileFieldAndValue) {
    struct Case {
        const char* file;  // under shop/, rewritten (empty text: removed)
        const char* text;
        const char* line;  // expected after the folder
    };
    const char* guid = "\"itemId\":\"0b7a3c1e-2f4d-4a6b-8c9d-1e2f3a4b5c6d\"";
    // The descriptor suits the shapes page and only the item type is wrong.
    const std::string hornsType = std::string("{") + guid +
                                  ",\"shopItemDescriptor\":{\"ladleShape\":\"HORNS\"},\"itemType\":"
                                  "\"HUMAN_SKIN\",\"coinsToUnlock\":500,\"levelToUnlock\":4}";
    // The reverse case: the type suits the human skins page, but the descriptor sells a ladle
    // skin.
    const std::string ninjaKind =
        std::string("{") + guid +
        ",\"shopItemDescriptor\":{\"ladleSkin\":\"COW\"},\"itemType\":\"HUMAN_SKIN\"}";
    // The right field for the page, holding a name that the enum does not have.
    const std::string cowName =
        std::string("{") + guid +
        ",\"shopItemDescriptor\":{\"ladleSkin\":\"MOO\"},\"itemType\":\"LADLE_SKIN\"}";
    // Each field is well formed here; it is the price of 100 at level 9 that is refused.
    const std::string jawCheap = std::string("{") + guid +
                                 ",\"shopItemDescriptor\":{\"ladleShape\":\"JAW\"},\"itemType\":"
                                 "\"LADLE_FORM\",\"coinsToUnlock\":100,\"levelToUnlock\":9}";
    // Two faults in one file, a bad id and a negative price. Two rows use it, one for each, so the
    // reader must go on after the first.
    const std::string badId =
        "{\"itemId\":\"nope\",\"shopItemDescriptor\":{\"humanSkin\":\"ZEK\"},\"itemType\":\"HUMAN_"
        "SKIN\",\"coinsToUnlock\":-3}";
    // The table keeps bare c_str() pointers, so the strings above are named and live as long as
    // the test; a temporary would leave a dangling pointer.
    const Case cases[] = {
        {"ladle_shapes/HORNS.json", hornsType.c_str(),
         "shop/ladle_shapes/HORNS.json: itemType = \"HUMAN_SKIN\": must be LADLE_FORM on this "
         "page"},
        {"human_skins/NINJA.json", ninjaKind.c_str(),
         "shop/human_skins/NINJA.json: shopItemDescriptor = {\"ladleSkin\":\"COW\"}: must hold "
         "exactly one field, \"humanSkin\", on this page"},
        {"ladle_skins/COW.json", cowName.c_str(),
         "shop/ladle_skins/COW.json: shopItemDescriptor.ladleSkin = \"MOO\": is not a member of "
         "LadleSkin"},
        {"ladle_skins/COW.json", "",
         "shop/ladle_skins: shopItemDescriptor.ladleSkin = \"COW\": no item of this page sells the "
         "member"},
        {"ladle_shapes/JAW.json", jawCheap.c_str(),
         "shop/ladle_shapes/JAW.json: coinsToUnlock = 100: costs less than"},
        {"human_skins/ZEK.json", badId.c_str(),
         "shop/human_skins/ZEK.json: itemId = \"nope\": is not a GUID"},
        {"human_skins/ZEK.json", badId.c_str(),
         "shop/human_skins/ZEK.json: coinsToUnlock = -3: cannot be negative"},
        {"RandomAd.json",
         "{\"configLadleSkin\":{\"itemType\":\"LADLE_SKIN\",\"canBePurchasedByAd\":false,"
         "\"coinsToUnlock\":0},"
         "\"configHumanSkin\":{\"itemType\":\"LADLE_SKIN\",\"canBePurchasedByAd\":true,"
         "\"coinsToUnlock\":0}}",
         "shop/RandomAd.json: configLadleSkin.canBePurchasedByAd = false: must be true on the "
         "advertisement button"},
        {"RandomAd.json",
         "{\"configLadleSkin\":{\"itemType\":\"LADLE_SKIN\",\"canBePurchasedByAd\":true,"
         "\"coinsToUnlock\":0},"
         "\"configHumanSkin\":{\"itemType\":\"LADLE_SKIN\",\"canBePurchasedByAd\":true,"
         "\"coinsToUnlock\":0}}",
         "shop/RandomAd.json: configHumanSkin.itemType = \"LADLE_SKIN\": must be HUMAN_SKIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testing_support::TempFolder dir;
        // Copied anew for each case, so the faults of one row cannot show up in the next.
        fs::copy(PELLIMO_SOURCE_DIR "/content/shop", dir.Path() / "shop",
                 fs::copy_options::recursive);
        const fs::path target = dir.Path() / "shop" / c.file;
        // With the file gone there is no file to name, so that row expects the folder in its line.
        if (*c.text == 0) {
            fs::remove(target);
        } else {
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the reader opens the file.
            std::ofstream(target) << c.text;
        }
        ContentErrors errors;
        ReadShopContent(dir.Path(), errors);
        // The generic form has forward slashes on every platform, as the expected lines do.
        const std::string prefix = (dir.Path()).generic_string() + "/";
        bool found = false;
        for (const ContentError& e : errors) {
            const std::string line = e.ToLine();
            // rfind from position 0 can match only at the start of the line. The rows may
            // therefore leave out the end of a message, but not the path before it.
            if (line.rfind(prefix + c.line, 0) == 0) found = true;
        }
        // The lambda runs only when the check fails, and then lists all the faults that were
        // reported.
        EXPECT_TRUE(found) << [&] {
            std::string all;
            for (const ContentError& e : errors) all += e.ToLine() + "\n";
            return all;
        }();
    }
}

TEST(ShopContentFaultsTest, AMisspeltFieldIsOneLineAndTheEditorsPictureIsAllowed) {
    testing_support::TempFolder dir;
    fs::copy(PELLIMO_SOURCE_DIR "/content/shop", dir.Path() / "shop", fs::copy_options::recursive);
    // The correct levelToUnlock stays beside the misspelt one, so no missing field adds a second
    // fault, and itemPic must pass without one.
    std::ofstream(dir.Path() / "shop/ladle_shapes/HORNS.json")
        << "{\"itemId\":\"0b7a3c1e-2f4d-4a6b-8c9d-1e2f3a4b5c6d\",\"shopItemDescriptor\":{"
           "\"ladleShape\":\"HORNS\"},"
           "\"itemType\":\"LADLE_FORM\",\"coinsToUnlock\":500,\"levelToUnlock\":4,\"itemPic\":"
           "\"horns.png\",\"levelToUnlok\":4}";
    ContentErrors errors;
    ReadShopContent(dir.Path(), errors);
    // Stops the test on any other count, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, "levelToUnlok");
}

TEST(ShopContentFaultsTest, AFolderWithoutAShopHasAnEmptyShopAndNoFault) {
    testing_support::TempFolder dir;
    ContentErrors errors;
    // The temporary folder is empty, so there is no shop folder to read.
    const ShopContent content = ReadShopContent(dir.Path(), errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(content.ladleShapes.empty());
}

}  // namespace
}  // namespace pellimo
