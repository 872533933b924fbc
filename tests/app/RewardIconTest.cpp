// The game's own reward screen (the hourly bonus, a gift from the level complete bar) shows the
// item the gift manager drew, not the screen's placeholder picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameSceneHarness.h"
#include "app/Cosmetics.h"
#include "assets/AssetManager.h"
#include "game/GameController.h"
#include "engine/gui/Image.h"
#include "shop/GetRewardScreenController.h"
#include "storage/Storage.h"
#include "ui/UiController.h"
#include "platform/TempFolder.h"

namespace pellimo {
namespace {

// Draws real gifts from the running scene's gift manager, shows each one on the reward screen and
// compares the picture with the icon the cosmetics manager holds for that skin.
TEST(RewardIcon, TheGamesRewardScreenShowsTheGiftsIcon) {
    app::AppOptions options = apptest::GameSceneHarness::Options();
    // The icons come from the data folder beside the built program, so that folder must exist
    // before this test runs.
    options.assetsDir = (std::filesystem::path(PELLIMO_BINARY).parent_path() / "data").string();
    const testing_support::TempFolder data;
    // The storage is shared by the whole process. It is pointed at the temporary folder before the
    // scene loads and disabled at the end, so later tests do not write there.
    Storage::Shared().Enable(data.Path());
    apptest::GameSceneHarness scene;
    engine::Runtime& runtime = scene.runtime;
    scene.Load(options);
    auto* ui = runtime.FindObjectOfType<UiController>();
    auto* cosmetics = runtime.FindObjectOfType<app::Cosmetics>();
    ASSERT_TRUE(ui && ui->getRewardScreenController && cosmetics);
    GetRewardScreenController& screen = *ui->getRewardScreenController;
    // Taken before the first Show, which replaces the picture.
    const engine::TexturePtr placeholder = screen.ladleAssetImage->texture;
    auto* game = runtime.FindObjectOfType<GameController>();
    ASSERT_TRUE(game && game->Setup().gifts);
    int items = 0;
    // Draws may give coins, so up to 40 are made and the loop ends early after four items.
    for (int draw = 0; draw < 40 && items < 4; ++draw) {
        const Gift gift = game->Setup().gifts->GetGift();
        engine::gui::Image* image = nullptr;
        engine::TexturePtr icon;
        // As gives null when the gift is of another kind, so the two tests pick the matching image
        // and icon, and coins fall through.
        if (const auto* skin = gift.As<Gift::LadleSkin>()) {
            image = screen.ladleAssetImage;
            icon = cosmetics->Manager().GetLadleSkinIcon(skin->ladleSkin);
        } else if (const auto* human = gift.As<Gift::HumanSkin>()) {
            image = screen.humanSkinImage;
            icon = cosmetics->Manager().GetHumanSkinIcon(human->humanSkin);
        } else {
            continue;  // coins
        }
        ++items;
        ASSERT_TRUE(icon) << "the icon packs are loaded";
        screen.Show(gift);
        EXPECT_EQ(image->texture, icon);
        EXPECT_NE(image->texture, placeholder);
    }
    // With coins on every draw the loop would have compared nothing and passed.
    EXPECT_GT(items, 0) << "some of the gifts were items";
    runtime.Quit();
    Storage::Shared().Disable();
}

}  // namespace
}  // namespace pellimo
