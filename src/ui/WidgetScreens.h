// Builders of the widgets and screens of this folder and of the shop's reward screens, each from
// its layout under content/ui/layouts (the game, the tests and the benchmarks use the same ones):
//   PellimoCounter.json     one rising catch label (the spawner's pool is made of these)
//   FadeScreen.json         the full-screen fade overlay
//   SettingsScreen.json     the settings screen, on a canvas of its own
//   GiftPreviewScreen.json  the gift preview
//   GetRewardScreen.json    the reward screen
// A layout that cannot be read, or that lacks an element its screen needs, is an
// InvalidOperationError naming the file (and the element); the content checker reports the same
// faults line by line beforehand.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "shop/ShopScreenConfigs.h"
#include "ui/PellimoCounterSpawnerConfig.h"
#include "ui/SlidingNumberConfig.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::gui {
class Canvas;
class RectTransform;
}  // namespace engine::gui

namespace pellimo {

class CoinCollectAnimationController;
class FadeInOutScreenController;
class GetRewardScreenController;
class GiftPreviewScreenController;
class IMasterVolume;
class IPlayerProgressRepository;
class IUiSound;
class PellimoCounter;
class PellimoCounterSpawner;
class SettingsController;
struct GameUi;
struct GameUiContent;

// The sort order of the settings screen's own canvas: above the game's interface.
inline constexpr int kSettingsCanvasSortOrder = 50;

// One catch label under `parent` from PellimoCounter.json.
PellimoCounter& BuildPellimoCounter(engine::GameObject& parent, const std::filesystem::path& contentDir);

// The catch counters' spawner under `canvasRoot` (the canvas's own object: the spawner is
// anchored at its centre), its labels built from the template the config names.
PellimoCounterSpawner& BuildPellimoCounterSpawner(engine::GameObject& canvasRoot,
                                                  const std::filesystem::path& contentDir,
                                                  const PellimoCounterSpawnerConfig& config,
                                                  IUiSound* sound);

// A coin fly-in on `element`: UI particles showing `coinPicture` (the shipped coin when null)
// that land on `target` (the coin counter), driven by the returned controller.
CoinCollectAnimationController& AttachCoinCollectAnimation(engine::GameObject& element,
                                                           engine::gui::RectTransform& target,
                                                           const std::filesystem::path& contentDir);

// The fade overlay under `parent`, its controller on the layout's root.
FadeInOutScreenController& BuildFadeScreen(engine::GameObject& parent,
                                           const std::filesystem::path& contentDir);

// The settings screen on a canvas of its own in `scene` (kSettingsCanvasSortOrder), hidden until
// the game controller opens it; Init is left to its owner.
SettingsController& BuildSettingsScreen(engine::Scene& scene, const std::filesystem::path& contentDir,
                                        IPlayerProgressRepository& storage, IMasterVolume* masterVolume);

// The gift preview under `parent`, hidden.
GiftPreviewScreenController& BuildGiftPreviewScreen(engine::GameObject& parent,
                                                    const std::filesystem::path& contentDir,
                                                    const GiftPreviewScreenConfig& config);

// The reward screen under `parent`, hidden; `iconLookup` turns a gift's icon name into its picture.
GetRewardScreenController& BuildGetRewardScreen(
    engine::GameObject& parent, const std::filesystem::path& contentDir,
    const GetRewardScreenConfig& config, IUiSound* sound,
    std::function<engine::TexturePtr(const std::string&)> iconLookup);

// Adds this folder's widgets and the reward screens to the game's interface (BuildGameUi's
// canvas) and hands them to its controller and screens: the catch counters above the game screen,
// the coin fly-ins of the game screen (from a gold human's target) and of the level complete
// screen's bonus number (both onto the coin counter's icon), the bonus intro's sparkle burst, the
// gift preview and reward screens above the result screens, and the fade over everything. Call
// it before the controller's start, which initialises them with the other screens.
void AddWidgetScreens(GameUi& ui, const GameUiContent& content,
                      const std::filesystem::path& contentDir, IUiSound* sound,
                      std::function<engine::TexturePtr(const std::string&)> iconLookup = nullptr);

}  // namespace pellimo
