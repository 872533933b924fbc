// pellimo_widget_shots: screenshots of the widgets and reward screens as the game builds them,
// drawn offscreen, for looking at. Usage:
//   pellimo_widget_shots OUTPUT_FOLDER [WIDTHxHEIGHT]
// writes settings-on.png, settings-off.png, gift-preview.png, reward-coins.png, reward-skin.png,
// counters.png and fade.png (default 540x960) over a plain field colour.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiFactory.h"
#include "engine/input/Screen.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "shop/GetRewardScreenController.h"
#include "shop/GiftPreviewScreenController.h"
#include "assets/AssetManager.h"
#include "shop/ShopContent.h"
#include "shop/ShopController.h"
#include "shop/ShopUIController.h"
#include "storage/Storage.h"
#include "ui/FadeInOutScreenController.h"
#include "ui/PellimoCounterSpawner.h"
#include "ui/SettingsController.h"
#include "ui/WidgetScreens.h"

namespace {

namespace fs = std::filesystem;

// Bundles what each picture needs. Both pointers are borrowed: the window and renderer belong to
// main and have to outlive this object.
struct Shots {
    engine::Window* window;
    engine::Renderer* renderer;
    fs::path out;
    // Steps the runtime by fixed 1/60 s frames and draws only once, after the last one, so
    // `frames` picks the moment in an animation that gets captured: 40 frames is about 0.67 s in.
    // The runtime keeps its state, so a second call on the same stage carries on from the first
    // picture.
    void Take(engine::Runtime& runtime, const std::string& name, int frames) {
        for (int i = 0; i < frames; ++i) runtime.Frame(1.0 / 60.0);
        // The same viewport goes to Render and ReadPixels, so the PNG holds just the game's area
        // even if the drawable is larger.
        const engine::Viewport vp = window->GameViewport();
        renderer->Render(window->DrawableWidth(), window->DrawableHeight(), vp);
        engine::WritePng((out / name).string(), renderer->ReadPixels(vp), 1);
        std::printf("%s\n", (out / name).string().c_str());
    }
};

// A fresh runtime with the UI's systems and a field-coloured backdrop canvas.
struct Stage {
    // Has to stay the first member: the event system, animation system and canvases below are
    // constructed from it, and members are destroyed in reverse order, so it also outlives them.
    engine::Runtime runtime;
    engine::gui::EventSystem events{&runtime};
    engine::AnimationSystem animation{runtime};
    engine::gui::Canvas& backdrop = engine::gui::CreateCanvas(runtime.ActiveScene(), "Backdrop", -10);
    engine::gui::Canvas& canvas = engine::gui::CreateCanvas(runtime.ActiveScene(), "Canvas", 0);
    Stage() {
        auto& field = engine::gui::CreateImage(backdrop.gameObject(), "Field", {0.36f, 0.62f, 0.34f, 1.0f});
        field.rectTransform().Stretch();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: pellimo_widget_shots OUTPUT_FOLDER [WIDTHxHEIGHT]\n");
        return 2;
    }
    engine::WindowOptions options;
    options.offscreen = true;
    // Parses straight into the options, so without a second argument their own default size
    // stands. Both numbers must be read: "540" alone gives 1 and is refused.
    if (argc == 3 && std::sscanf(argv[2], "%dx%d", &options.width, &options.height) != 2) {
        std::fprintf(stderr, "pellimo_widget_shots: size %s is not WIDTHxHEIGHT\n", argv[2]);
        return 2;
    }
    std::string error;
    // Failure comes back as a null window with the reason in `error`; exit code 1 sets it apart
    // from the 2 used for bad arguments.
    auto window = engine::Window::Open(options, error);
    if (!window) {
        std::fprintf(stderr, "pellimo_widget_shots: %s\n", error.c_str());
        return 1;
    }
    engine::Renderer renderer;
    engine::Screen::SetSize(window->GameViewport().width, window->GameViewport().height);
    const fs::path content = fs::path(PELLIMO_SOURCE_DIR) / "content";
    fs::create_directories(argv[1]);
    Shots shots{window.get(), &renderer, argv[1]};
    // Scratch save folder shared by the settings and shop scenes, kept apart from the output
    // folder and deleted at the end.
    const fs::path data = fs::temp_directory_path() / "pellimo-widget-shots";
    fs::create_directories(data);

    {
        // Each scene sits in its own block, so its stage is torn down before the next one is built
        // and nothing on screen carries over.
        Stage s;
        pellimo::Storage storage;
        storage.Enable(data);
        // The two settings start out opposite and are both flipped before the second picture, so
        // the pair shows each switch in both positions.
        storage.SetIsSoundEnabled(true);
        storage.SetIsVibrationEnabled(false);
        pellimo::SettingsController& settings =
            pellimo::BuildSettingsScreen(s.runtime.ActiveScene(), content, storage, nullptr);
        settings.Init();
        settings.SetVisible(true);
        shots.Take(s.runtime, "settings-on.png", 2);
        settings.SoundSettings(false);
        settings.VibrationSettings(true);
        shots.Take(s.runtime, "settings-off.png", 2);
    }
    {
        Stage s;
        auto& preview = pellimo::BuildGiftPreviewScreen(s.canvas.gameObject(), content, {});
        preview.Init();
        preview.Show();
        shots.Take(s.runtime, "gift-preview.png", 40);
    }
    {
        Stage s;
        auto& reward = pellimo::BuildGetRewardScreen(s.canvas.gameObject(), content, {}, nullptr, nullptr);
        reward.Init();
        reward.Show(pellimo::Gift{pellimo::Gift::Coins{55}});
        shots.Take(s.runtime, "reward-coins.png", 40);
        // Reuses the controller that has just shown the coins, so this picture also covers a
        // second Show on the same screen.
        reward.Show(pellimo::Gift{pellimo::Gift::LadleSkin{"gold", pellimo::LadleSkin::DEFAULT}});
        shots.Take(s.runtime, "reward-skin.png", 40);
    }
    {
        Stage s;
        auto& spawner = pellimo::BuildPellimoCounterSpawner(s.canvas.gameObject(), content, {}, nullptr);
        s.runtime.Frame(1.0 / 60.0);
        // All three start from the same point with no frame between them; the picture is taken 22
        // frames, about 0.37 s, later.
        for (int i = 0; i < 3; ++i) spawner.Spawn({-150.0f, -200.0f});
        shots.Take(s.runtime, "counters.png", 22);
    }
    {
        Stage s;
        auto& fade = pellimo::BuildFadeScreen(s.canvas.gameObject(), content);
        fade.Init();
        // Scaled game time is stopped before the fade starts, while Take still feeds in 1/60 s
        // steps, so the picture shows how far the fade gets in 12 frames without game time.
        engine::Time::SetTimeScale(0.0f);
        fade.Show();
        shots.Take(s.runtime, "fade.png", 12);
    }
    // The shop: each page on a fresh save, then each page of a save owning several items.
    struct NoAds final : pellimo::IRewardedAds {
        // Reports the ad as watched at once, inside the call, and never uses the second callback,
        // so code waiting on an ad continues immediately.
        void ShowRewardedAd(std::function<void()> completed, std::function<void()>) override {
            if (completed) completed();
        }
    };
    struct NoAnalytics final : pellimo::IShopAnalytics {
        void LogShopOpen(int32_t, int32_t) override {}
        void LogLadleShapePurchase(int32_t, int32_t) override {}
        void LogAdsUnlockRandomButtonClick(int32_t, int32_t, pellimo::ItemType) override {}
        void LogCoinsUnlockRandomButtonClick(int32_t, int32_t, pellimo::ItemType) override {}
    };
    for (int owning = 0; owning < 2; ++owning) {
        Stage s;
        std::error_code clear;
        // Each pass starts from an empty save: this drops what the settings scene or the previous
        // pass stored. With the error_code overload, a failed removal doesn't throw.
        fs::remove_all(data, clear);
        pellimo::Storage storage;
        storage.Enable(data);
        if (owning) {
            // The save is filled before the shop exists, so Init and ShopOpen already work from
            // it. Every item set as last used is purchased first.
            storage.SetLevelId(5);
            storage.SetCoins(650);
            for (auto skin : {pellimo::HumanSkin::NINJA, pellimo::HumanSkin::SANTA, pellimo::HumanSkin::UFO})
                storage.PurchaseItem(pellimo::HumanSkinAsset{skin});
            for (auto skin : {pellimo::LadleSkin::COW, pellimo::LadleSkin::STARS})
                storage.PurchaseItem(pellimo::LadleSkinAsset{skin});
            storage.PurchaseItem(pellimo::LadleShapeAsset{pellimo::LadleShape::HANDS});
            storage.SetLastUsed(pellimo::LadleShapeAsset{pellimo::LadleShape::HANDS});
            storage.SetLastUsed(pellimo::LadleSkinAsset{pellimo::LadleSkin::COW});
            storage.SetLastUsed(pellimo::HumanSkinAsset{pellimo::HumanSkin::NINJA});
        }
        pellimo::ContentErrors errors;
        const pellimo::ShopContent shopContent = pellimo::ReadShopContent(content, errors);
        // The callback holds a reference to `storage` and looks up the last used ladle shape
        // whenever it is called, so `storage` must outlive `assets`; declaring it earlier ensures
        // that.
        pellimo::AssetManager assets({PELLIMO_BUILT_ASSETS_DIR, [&storage] {
                                          return storage.GetLastUsed(pellimo::ItemType::LADLE_FORM)
                                              .As<pellimo::LadleShapeAsset>()->ladleShape;
                                      }, false});
        assets.LoadIcons();
        NoAds ads;
        NoAnalytics analytics;
        // The UI and the controller need each other: the UI is built first, its pointer goes to
        // the controller, and Bind closes the loop before Init runs.
        pellimo::ShopUIController ui(s.runtime.ActiveScene(), 20);
        pellimo::ShopController shop({storage, assets, ads, analytics, &ui}, shopContent);
        ui.Bind(shop);
        shop.Init();
        shop.ShopOpen();
        const std::string prefix = owning ? "shop-owning-page" : "shop-fresh-page";
        for (int page = 0; page < 3; ++page) {
            // The view and the controller are each told about the page, then ticked by hand before
            // the capture.
            ui.GoToPage(page);
            shop.OnShopPageChanged(page);
            shop.Tick(0.1f);
            ui.Tick();
            shots.Take(s.runtime, prefix + std::to_string(page) + ".png", 2);
        }
        // Only the second pass has been given coins (650), so the random purchase is pictured
        // there. The button handler is called directly, with the config of the page just opened.
        if (owning) {
            ui.GoToPage(1);
            shop.OnShopPageChanged(1);
            shop.BuyRandomItemButtonClicked(shop.RandomCoinsConfig(1));
            shots.Take(s.runtime, "shop-reward.png", 2);
        }
    }
    // Runs after the last Storage is gone; a failed clean-up is ignored and the exit code stays 0.
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}
