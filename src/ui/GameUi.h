// GameUi: the game's interface canvas, built from the screens' layouts: one canvas object holding
// the UiController and, below it, every screen with its controller wired to its elements (what an
// editor would assign). The game scene, the UI tests and the benchmarks all build it here.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "game/GiftConfig.h"
#include "shop/ShopUiContent.h"
#include "ui/ScreenConfigs.h"
#include "ui/UiLayout.h"
#include "ui/UiWidgetContent.h"

namespace engine {
class Scene;
}
namespace engine::gui {
class Canvas;
}

namespace pellimo {

class IBannerAds;
class IPlayerProgressRepository;
class IShopButtonMark;
class IUiSound;
class UiController;

// Everything the interface reads, read once.
struct GameUiContent {
    UiScreensContent screens;
    UiWidgetContent widgets;
    ShopUiContent shop;
    GiftConfig gifts;
};
GameUiContent ReadGameUiContent(const std::filesystem::path& contentDir, const GiftConfig& gifts,
                                ContentErrors& errors);

// The services the screens call out to; null ones are left out.
struct GameUiPorts {
    IUiSound* sound = nullptr;
    IBannerAds* banner = nullptr;
    IPlayerProgressRepository* storage = nullptr;  // the hourly button's stored time
    IShopButtonMark* shopMark = nullptr;
};

struct GameUi {
    UiController* controller = nullptr;
    engine::gui::Canvas* canvas = nullptr;
    std::map<std::string, UiLayoutObjects> screens;  // by layout name
};

inline constexpr int kGameUiSortOrder = 0;
inline constexpr const char* kGameUiCanvasName = "UiCanvas";

// Builds the canvas into `scene` (the controller starts with the scene's next frame, before the
// game controller). `content` must outlive the interface.
GameUi BuildGameUi(engine::Scene& scene, const GameUiContent& content,
                   const std::filesystem::path& contentDir, const GameUiPorts& ports);

}  // namespace pellimo
