// ShopUIController: the shop's screen on the UI toolkit, on a canvas of its own: three tabs
// (ShopTab0-2: ladle skins, human skins, ladle shapes), the coin label, the close button, a page
// of tiles per tab (LadleSkin:NAME, HumanSkin:NAME, LadleShape:NAME), a buy button under each
// shape (Buy:NAME: its price, or "LEVEL n" until the level is reached), the random-unlock buttons
// on the skin pages (RandomCoins, RandomAd) and the reward screen shown inside the shop
// (ShopReward, a tap hides it). It shows what ShopController tells it and forwards the presses.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "shop/ShopPorts.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::gui {
class Button;
class Canvas;
class Image;
class Text;
class UiFont;
}  // namespace engine::gui

namespace pellimo {

class ShopController;

// The pictures and font the shop is drawn with, those of the rest of the interface; without them
// (tests) its parts are plain rectangles in the default font.
struct ShopLook {
    std::shared_ptr<engine::gui::UiFont> font;
    engine::TexturePtr panel;        // a white rounded panel, tinted and sliced for every body
    engine::Vector4 panelBorder{0};  // its slice borders in texels
    engine::TexturePtr coin;         // beside the coin count
    engine::TexturePtr mark;         // the exclamation mark of what is new to buy
};

class ShopUIController final : public IShopView {
  public:
    // Builds the screen, hidden, on a canvas at `sortOrder` in `scene`.
    ShopUIController(engine::Scene& scene, int sortOrder, ShopLook look = {});
    // The controller whose pages are shown; before its Init.
    void Bind(ShopController& shop);
    // Follows the marks' scales (call each frame after ShopController::Tick).
    void Tick();

    void ShopOpen() override;
    void ShopClose() override;
    void ItemStateChanged(ItemType page, size_t index, const ItemState& state) override;
    void ItemPictureChanged(ItemType page, size_t index,
                            const engine::TexturePtr& picture) override;
    void RandomButtonsChanged(int page) override;
    void CoinsChanged(int32_t coins) override;
    void ShowGetRewardScreen(const Gift& gift) override;
    void HideGetRewardScreen() override;
    void GoToPage(int page) override;

    bool IsOpen() const;
    engine::gui::Canvas& Canvas() { return *canvas_; }

  private:
    struct Tile {
        engine::gui::Image* body = nullptr;
        engine::gui::Image* picture = nullptr;
        engine::gui::Image* mark = nullptr;     // shapes only
        engine::gui::Button* buy = nullptr;     // shapes only
        engine::gui::Text* buyLabel = nullptr;  // shapes only
    };
    void BuildPage(int page, ItemType type);
    void ShowPage(int page);
    // The look on a body (rounded, its corners `scale` canvas units per texel) and on the texts
    // under it.
    void Style(engine::GameObject& body, float scale) const;
    void StyleMark(engine::gui::Image& mark) const;

    ShopLook look_;
    ShopController* shop_ = nullptr;
    engine::gui::Canvas* canvas_ = nullptr;
    engine::GameObject* root_ = nullptr;
    std::array<engine::GameObject*, 3> pages_{};
    std::array<engine::gui::Image*, 3> tabs_{};
    std::array<std::vector<Tile>, 3> tiles_;
    engine::gui::Text* coins_ = nullptr;
    engine::gui::Image* headerMark_ = nullptr;
    engine::gui::Button* randomCoins_ = nullptr;
    engine::gui::Text* randomCoinsLabel_ = nullptr;
    engine::gui::Button* randomAd_ = nullptr;
    engine::GameObject* reward_ = nullptr;
    engine::gui::Image* rewardPicture_ = nullptr;
    engine::gui::Text* rewardTitle_ = nullptr;
    int page_ = 0;
    int32_t shownRandomPrice_ = -1;
};

}  // namespace pellimo
