// The shop in play.
#include "app/GameShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/GameController.h"
#include "services/AnalyticsManager.h"
#include "storage/Storage.h"

namespace pellimo::app {

// Joins the shop's controller and screen to the running game as a component that forwards calls
// both ways. The game's requests to open, close and refresh go to the controller, while the
// controller's advertisement and analytics requests go back through Ports to the game controller's
// current services. A frame's update reads the developer keys if they are enabled, then ticks the
// controller before the screen.
ShopDevKeys ReadShopDevKeys(const engine::Input& input) {
    using engine::Key;
    ShopDevKeys keys;
    keys.cHeld = input.GetKey(Key::C);
    keys.lHeld = input.GetKey(Key::L);
    keys.pPressed = input.GetKeyDown(Key::P);
    keys.mPressed = input.GetKeyDown(Key::M);
    keys.dPressed = input.GetKeyDown(Key::D);
    keys.aPressed = input.GetKeyDown(Key::A);
    return keys;
}

// The advertisement and analytics ports, read from the game controller at each call: the run's
// services replace its stand-ins once the scene is built.
struct GameShop::Ports final : IRewardedAds, IShopAnalytics {
    explicit Ports(GameController& g) : game(&g) {}
    engine::Ref<GameController> game;

    void ShowRewardedAd(std::function<void()> completed, std::function<void()> skipped) override {
        GameController* g = game.Get();
        // The callbacks are handed on to the service; with no game controller or no ads service
        // neither of them is run.
        if (g && g->Setup().ads) g->Setup().ads->ShowRewardedAd(std::move(completed), std::move(skipped));
    }
    AnalyticsManager* Analytics() const {
        GameController* g = game.Get();
        // The log calls below need the concrete AnalyticsManager, so with another kind of
        // analytics port the cast gives null and they do nothing.
        return g ? dynamic_cast<AnalyticsManager*>(g->Setup().analytics) : nullptr;
    }
    void LogShopOpen(int32_t level, int32_t coins) override {
        if (AnalyticsManager* a = Analytics()) a->LogShopOpen(level, coins);
    }
    void LogLadleShapePurchase(int32_t level, int32_t coins) override {
        if (AnalyticsManager* a = Analytics()) a->LogLadleShapePurchase(level, coins);
    }
    void LogAdsUnlockRandomButtonClick(int32_t level, int32_t coins, ItemType type) override {
        if (AnalyticsManager* a = Analytics()) a->LogAdsUnlockRandomButtonClick(level, coins, type);
    }
    void LogCoinsUnlockRandomButtonClick(int32_t level, int32_t coins, ItemType type) override {
        if (AnalyticsManager* a = Analytics()) a->LogCoinsUnlockRandomButtonClick(level, coins, type);
    }
};

GameShop::GameShop(GameController& game, Storage& storage, AssetManager& assets, const ShopContent& content,
                   bool dev, ShopLook look)
    : ports_(std::make_unique<Ports>(game)), dev_(dev) {
    screen_ = std::make_unique<ShopUIController>(game.gameObject().GetScene(), kShopCanvasSortOrder, std::move(look));
    // The controller is handed the ports and the screen, so both must exist first. It is also the
    // last declared of the three members and so the first destroyed, while they still stand.
    shop_ = std::make_unique<ShopController>(ShopWiring{storage, assets, *ports_, *ports_, screen_.get()}, content);
    screen_->Bind(*shop_);
}

// Defined here, where Ports is a complete type: the header only declares it, and a unique_ptr
// cannot delete an incomplete type.
GameShop::~GameShop() = default;

void GameShop::Start() { shop_->Init(); }

void GameShop::Update() {
    if (dev_) {
        if (const engine::Input* input = engine::Input::Current()) shop_->DevShortcuts(ReadShopDevKeys(*input));
    }
    // The shop runs while the game is paused: its marks on real time.
    shop_->Tick(engine::Time::UnscaledDeltaTime());
    screen_->Tick();
}

void GameShop::ShopOpen() { shop_->ShopOpen(); }
void GameShop::ShopClose() { shop_->ShopClose(); }
void GameShop::UpdateState() { shop_->UpdateState(); }

}  // namespace pellimo::app
