// The shop's screen on the toolkit: presses on its named buttons reach the controller, and the
// screen shows the states it is told (buy button labels, random buttons hidden when nothing is
// left to unlock, the reward screen and its tap).
#include "../gui/GuiTestKit.h"
#include "ShopKitController.h"
#include "engine/core/Scene.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "shop/ShopUIController.h"

namespace shoptest {
namespace {

// Runs the real shop screen against the real controller, with pointer events going in and labels
// and active flags read back. A test sets progress in storage, calls Open, then taps objects by
// name; a tap travels through the event system to a button, on to the controller and storage, and
// back to the screen as state changes. The controller inherited from the base fixture is left
// without Init here; screenShop is the one wired to the screen.
class ShopScreenTest : public ShopControllerTest {
  protected:
    // The screen size is global, so the destructor sets 540 by 960 again for the tests that
    // follow.
    ShopScreenTest() { engine::Screen::SetSize(1080, 1920); }
    ~ShopScreenTest() override { engine::Screen::SetSize(540, 960); }

    void Open() {
        // The screen comes first because the controller takes it as its view. It is bound before
        // Init, whose first states already go to it.
        ui = std::make_unique<ShopUIController>(runtime.ActiveScene(), 20);
        screenShop = std::make_unique<ShopController>(
            ShopWiring{*storage, *assets, ads, analytics, ui.get()}, content);
        ui->Bind(*screenShop);
        screenShop->Init();
        screenShop->ShopOpen();
        runtime.Frame(1.0 / 60.0);
    }
    engine::GameObject& Object(const char* name) {
        // Inactive ones too: the test looks at what is hidden.
        for (auto* rect :
             ui->Canvas().gameObject().GetComponentsInChildren<engine::gui::RectTransform>(true))
            if (rect->gameObject().Name() == name) return rect->gameObject();
        // Throwing makes a misspelt name fail with that name in the message, not as a null pointer
        // later.
        throw std::runtime_error(std::string("no object ") + name);
    }
    void Tap(const char* name) {
        const engine::Vector2 p =
            Object(name).GetComponent<engine::gui::RectTransform>()->ScreenCenter();
        // The press goes to a point on the screen and not to the object, so the button's page must
        // be showing. The frame afterwards lets the screen catch up before labels are read.
        events.Process({engine::PointerPhase::DOWN, p});
        events.Process({engine::PointerPhase::UP, p});
        runtime.Frame(1.0 / 60.0);
    }
    std::string LabelOf(const char* name) {
        return Object(name).GetComponent<engine::gui::Text>()->GetText();
    }

    engine::Runtime runtime;
    engine::gui::EventSystem events{&runtime};
    std::unique_ptr<ShopUIController> ui;
    // Declared after ui so that it is destroyed first, while the view it points to still exists.
    std::unique_ptr<ShopController> screenShop;
};

TEST_F(ShopScreenTest, TapsOnTheNamedButtonsBuyAndUse) {
    storage->SetLevelId(3);
    storage->SetCoins(320);
    Open();
    EXPECT_EQ(LabelOf("ShopCoins"), "320");
    // At level 3 HANDS (level 2) shows its price, while HORNS (level 4) shows the level it waits
    // for.
    EXPECT_EQ(LabelOf("Buy:HANDSLabel"), "300");
    EXPECT_EQ(LabelOf("Buy:HORNSLabel"), "LEVEL 4");
    Tap("ShopTab2");
    EXPECT_EQ(screenShop->CurrentPage(), 2);
    Tap("Buy:HORNS");  // locked by level
    EXPECT_FALSE(storage->IsItemPurchased(LadleShapeAsset{LadleShape::HORNS}));
    Tap("Buy:HANDS");
    EXPECT_TRUE(storage->IsItemPurchased(LadleShapeAsset{LadleShape::HANDS}));
    EXPECT_EQ(LabelOf("ShopCoins"), "20");
    EXPECT_FALSE(Object("Buy:HANDS").ActiveSelf());  // owned: no buy button
    EXPECT_TRUE(Object("ShopReward").ActiveSelf());
    Tap("ShopReward");
    EXPECT_FALSE(Object("ShopReward").ActiveSelf());
    Tap("LadleShape:DEFAULT");
    EXPECT_EQ(storage->GetLastUsed(ItemType::LADLE_FORM),
              Asset(LadleShapeAsset{LadleShape::DEFAULT}));
    int closes = 0;
    // The tap only raises the event, so the test plays the listener and calls ShopClose itself.
    screenShop->OnShopCloseButtonClick += [&] { ++closes; };
    Tap("ShopClose");
    EXPECT_EQ(closes, 1);
    screenShop->ShopClose();
    EXPECT_FALSE(ui->IsOpen());
}

TEST_F(ShopScreenTest, RandomButtonsUnlockOnTheirPageAndHideWhenNothingIsLeft) {
    storage->SetCoins(500);
    // Owns skins 1 to 10 of twelve, which leaves just the last one to unlock.
    for (size_t i = 1; i + 1 < content.humanSkins.size(); ++i)
        storage->PurchaseItem(ToAsset(content.humanSkins[i]));
    Open();
    Tap("ShopTab1");
    EXPECT_TRUE(Object("RandomCoins").ActiveSelf());
    EXPECT_EQ(LabelOf("RandomCoinsLabel"), "RANDOM  500");
    Tap("RandomCoins");
    EXPECT_EQ(screenShop->GetUnpurchasedItemsCount(ItemType::HUMAN_SKIN), 0);
    EXPECT_EQ(storage->Coins(), 0);
    EXPECT_FALSE(Object("RandomCoins").ActiveSelf());
    // The advertisement button costs no coins, so it hides because nothing is left to unlock and
    // not because the balance is 0.
    EXPECT_FALSE(Object("RandomAd").ActiveSelf());
    Tap("ShopReward");
    Tap("ShopTab0");  // ladle skins: eleven left
    EXPECT_TRUE(Object("RandomAd").ActiveSelf());
    // The balance is 0 by now, and the fake's default policy completes at once, so the skin is
    // granted before Tap returns.
    Tap("RandomAd");
    EXPECT_EQ(screenShop->GetUnpurchasedItemsCount(ItemType::LADLE_SKIN), 10);
}

}  // namespace
}  // namespace shoptest
