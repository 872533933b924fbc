// The shop in play: ShopController and its screen (ShopUIController, on a canvas of its own) as
// the game controller's shop port, the rewarded advertisement and the four analytics calls going
// to the game controller's own services. With --dev the shop's developer shortcuts follow the
// letter keys (C or L held with P or M, D, A).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/GameServices.h"
#include "shop/ShopController.h"
#include "shop/ShopUIController.h"

namespace engine {
class Input;
}

namespace pellimo {
class AssetManager;
class GameController;
class Storage;
}  // namespace pellimo

namespace pellimo::app {

// Over the game's interface and its settings screen, under the loading screen.
inline constexpr int kShopCanvasSortOrder = 60;

// The developer shortcuts' keys of this frame.
ShopDevKeys ReadShopDevKeys(const engine::Input& input);

class GameShop : public engine::Component, public IGameShop {
  public:
    GameShop(GameController& game, Storage& storage, AssetManager& assets, const ShopContent& content, bool dev,
             ShopLook look = {});
    ~GameShop() override;

    void Start() override;
    void Update() override;

    // IGameShop
    void ShopOpen() override;
    void ShopClose() override;
    void UpdateState() override;
    engine::Event<>& OnShopCloseButtonClick() override { return shop_->OnShopCloseButtonClick; }
    engine::Event<int32_t>& OnCoinsAmountChanged() override { return shop_->OnCoinsAmountChanged; }
    engine::Event<>& OnShouldExclamateShopButton() override { return shop_->OnShouldExclamateShopButton; }
    engine::Event<>& OnDeactivateExclamateShopButton() override { return shop_->OnDeactivateExclamateShopButton; }

    ShopController& Controller() { return *shop_; }
    ShopUIController& Screen() { return *screen_; }

  private:
    struct Ports;
    std::unique_ptr<Ports> ports_;
    std::unique_ptr<ShopUIController> screen_;
    std::unique_ptr<ShopController> shop_;
    bool dev_ = false;
};

}  // namespace pellimo::app
