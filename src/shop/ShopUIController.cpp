// The shop's screen: building it with the toolkit and showing the controller's states.
#include "shop/ShopUIController.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiFactory.h"
#include "engine/render/Camera.h"
#include "shop/ShopController.h"
#include "storage/EnumNames.h"

namespace pellimo {
namespace {

using engine::Vector2;
using engine::Vector4;
namespace gui = engine::gui;

// Builds the shop's canvas and turns the controller's calls into colours, texts and visibility.
// The constructor makes the fixed parts and leaves the canvas inactive; Bind then stores the
// controller and builds a tile for each item, and must come before item states or pictures arrive,
// since those index the tiles. Clicks go to the controller, whose answers come back through the
// view methods, while Tick copies the marks' scales from it. Tabs, pages and tile lists share one
// index, which must match the numeric values of ItemType.
const Vector4 kBackdrop{0.13f, 0.16f, 0.28f, 0.97f};
const Vector4 kTabOn{1.0f, 0.8f, 0.2f, 1.0f};
const Vector4 kTabOff{0.55f, 0.6f, 0.75f, 1.0f};
const Vector4 kTileLocked{0.32f, 0.35f, 0.45f, 1.0f};
const Vector4 kTileOwned{0.85f, 0.88f, 0.95f, 1.0f};
const Vector4 kTileUsed{0.35f, 0.85f, 0.4f, 1.0f};
const Vector4 kBuyOn{1.0f, 0.75f, 0.15f, 1.0f};
const Vector4 kBuyOff{0.5f, 0.5f, 0.55f, 1.0f};
const Vector4 kMark{0.95f, 0.2f, 0.2f, 1.0f};

const char* const kTabNames[3] = {"LADLES", "HUMANS", "SHAPES"};

// The kind comes from the descriptor through ToAsset, not from itemType; an asset that is neither
// skin is taken to be a shape, unchecked.
std::string TileName(const ShopItemConfig& c) {
    const Asset a = ToAsset(c);
    if (const auto* h = a.As<HumanSkinAsset>())
        return "HumanSkin:" + std::string(NameOf(h->humanSkin));
    if (const auto* k = a.As<LadleSkinAsset>())
        return "LadleSkin:" + std::string(NameOf(k->ladleSkin));
    return "LadleShape:" + std::string(NameOf(a.As<LadleShapeAsset>()->ladleShape));
}

gui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                 float size, Vector4 color = Vector4(1.0f)) {
    gui::Text& t = gui::CreateText(parent, name, text, size);
    t.rectTransform().Stretch();
    t.color = color;
    t.raycastTarget = false;
    return t;
}

gui::RectTransform& Rect(const gui::Button& button) {
    return *button.gameObject().GetComponent<gui::RectTransform>();
}

}  // namespace

// Without a mark texture the image keeps the plain kMark red. With one, the colour becomes white
// so that the red does not tint the picture.
void ShopUIController::StyleMark(gui::Image& mark) const {
    if (!look_.mark) return;
    mark.texture = look_.mark;
    mark.color = Vector4(1.0f);
    mark.preserveAspect = true;
}

// Sets the font only on texts that exist under body at this moment, so a button's label has to be
// created before this call. A missing panel or font leaves the factory's look in place.
void ShopUIController::Style(engine::GameObject& body, float scale) const {
    if (look_.panel) {
        if (auto* image = body.GetComponent<gui::Image>()) {
            image->texture = look_.panel;
            image->border = look_.panelBorder;
            image->borderScale = scale;
        }
    }
    if (look_.font)
        for (gui::Text* text : body.GetComponentsInChildren<gui::Text>(true)) text->font = look_.font;
}

ShopUIController::ShopUIController(engine::Scene& scene, int sortOrder, ShopLook look) : look_(std::move(look)) {
    canvas_ = &gui::CreateCanvas(scene, "ShopCanvas", sortOrder);
    gui::Image& back = gui::CreateImage(canvas_->gameObject(), "Shop", kBackdrop);
    back.rectTransform().Stretch();
    root_ = &back.gameObject();

    for (int i = 0; i < 3; ++i) {
        gui::Button& tab = gui::CreateButton(*root_, "ShopTab" + std::to_string(i), kTabNames[i]);
        Rect(tab).Place({0.5f, 1.0f}, {320.0f, 130.0f}, {(i - 1) * 340.0f, -300.0f});
        Style(tab.gameObject(), 0.8f);
        tabs_[static_cast<size_t>(i)] = tab.gameObject().GetComponent<gui::Image>();
        tab.onClick += [this, i] {
            ShowPage(i);
            if (shop_) shop_->OnShopPageChanged(i);
        };
    }
    gui::Image& mark = gui::CreateImage(tabs_[2]->gameObject(), "ShopTab2Mark", kMark);
    mark.rectTransform().Place({1.0f, 1.0f}, {56.0f, 56.0f}, {-10.0f, -10.0f});
    mark.raycastTarget = false;
    StyleMark(mark);
    headerMark_ = &mark;

    gui::Image& coinBox = gui::CreateImage(*root_, "ShopCoinsBox", {0.0f, 0.0f, 0.0f, 0.35f});
    coinBox.rectTransform().Place({0.0f, 1.0f}, {420.0f, 110.0f}, {250.0f, -110.0f});
    coins_ = &Label(coinBox.gameObject(), "ShopCoins", "0", 64.0f, kTabOn);
    if (look_.coin) {
        gui::Image& coin = gui::CreateImage(coinBox.gameObject(), "ShopCoinsIcon");
        coin.texture = look_.coin;
        coin.preserveAspect = true;
        coin.raycastTarget = false;
        coin.rectTransform().Place({0.0f, 0.5f}, {84.0f, 84.0f}, {60.0f, 0.0f});
        coins_->rectTransform().Stretch();
        // Taking 100 off the stretched width and shifting by half of that moves the left edge in
        // by 100 and keeps the right edge: in the 420-wide box the text spans 100 to 420.
        coins_->rectTransform().sizeDelta.x = -100.0f;  // the count beside the coin
        coins_->rectTransform().anchoredPosition.x = 50.0f;
    }
    Style(coinBox.gameObject(), 0.9f);

    gui::Button& close = gui::CreateButton(*root_, "ShopClose", "X");
    Rect(close).Place({1.0f, 1.0f}, {120.0f, 120.0f}, {-100.0f, -110.0f});
    Style(close.gameObject(), 1.0f);
    if (look_.panel) {
        close.gameObject().GetComponent<gui::Image>()->color = kMark;
        for (gui::Text* text : close.gameObject().GetComponentsInChildren<gui::Text>()) {
            text->color = Vector4(1.0f);
            text->fontSize = 64.0f;
        }
    }
    close.onClick += [this] {
        if (shop_) shop_->CloseButtonClicked();
    };

    for (int i = 0; i < 3; ++i) {
        gui::RectTransform& page = gui::CreateElement(*root_, "ShopPage" + std::to_string(i));
        page.Stretch();
        pages_[static_cast<size_t>(i)] = &page.gameObject();
    }

    randomCoins_ = &gui::CreateButton(*root_, "RandomCoins", "");
    Rect(*randomCoins_).Place({0.5f, 0.0f}, {440.0f, 170.0f}, {-250.0f, 50.0f});
    randomCoinsLabel_ =
        &Label(randomCoins_->gameObject(), "RandomCoinsLabel", "RANDOM", 52.0f, {0, 0, 0, 1});
    Style(randomCoins_->gameObject(), 1.0f);
    randomCoins_->onClick += [this] {
        if (shop_) shop_->BuyRandomItemButtonClicked(shop_->RandomCoinsConfig(page_));
    };
    randomAd_ = &gui::CreateButton(*root_, "RandomAd", "");
    Rect(*randomAd_).Place({0.5f, 0.0f}, {440.0f, 170.0f}, {250.0f, 50.0f});
    Label(randomAd_->gameObject(), "RandomAdLabel", "RANDOM  (AD)", 52.0f, {0, 0, 0, 1});
    Style(randomAd_->gameObject(), 1.0f);
    randomAd_->onClick += [this] {
        if (shop_) shop_->BuyRandomItemButtonClicked(shop_->RandomAdConfig(page_));
    };

    // The button fills the screen, so a tap anywhere on the reward overlay counts as the touch.
    // Its picture and title refuse raycasts so that they do not swallow it.
    gui::Button& reward = gui::CreateButton(*root_, "ShopReward", "");
    Rect(reward).Stretch();
    reward.gameObject().GetComponent<gui::Image>()->color = {0.0f, 0.0f, 0.0f, 0.8f};
    reward.onClick += [this] {
        if (shop_) shop_->OnGetRewardScreenTouch();
    };
    rewardPicture_ = &gui::CreateImage(reward.gameObject(), "ShopRewardPicture");
    rewardPicture_->rectTransform().Place({0.5f, 0.5f}, {600.0f, 600.0f}, {0.0f, 100.0f});
    rewardPicture_->preserveAspect = true;
    rewardPicture_->raycastTarget = false;
    gui::RectTransform& title = gui::CreateElement(reward.gameObject(), "ShopRewardTitleBox",
                                                   {0.5f, 0.5f}, {900.0f, 200.0f}, {0.0f, -380.0f});
    rewardTitle_ = &Label(title.gameObject(), "ShopRewardTitle", "", 72.0f, kTabOn);
    // The overlay is not passed to Style, which would put the panel texture on its dark backdrop,
    // so the title gets the font here.
    if (look_.font) rewardTitle_->font = look_.font;
    reward_ = &reward.gameObject();
    reward_->SetActive(false);
    canvas_->gameObject().SetActive(false);
}

// shop_ is set first because BuildPage reads the items through it, and ShowPage ends in
// RandomButtonsChanged, which hides the random buttons while it is null. The controller is not
// owned and must outlive its use here.
void ShopUIController::Bind(ShopController& shop) {
    shop_ = &shop;
    for (int p = 0; p < 3; ++p) BuildPage(p, static_cast<ItemType>(p));
    ShowPage(0);
}

// Tiles are pushed in the order of Page(type), so a tile's index is also its item's index in the
// controller; the click handlers, the state updates and Tick rely on that.
void ShopUIController::BuildPage(int p, ItemType type) {
    const auto& items = shop_->Page(type);
    auto& tiles = tiles_[static_cast<size_t>(p)];
    tiles.clear();
    const bool shapes = type == ItemType::LADLE_FORM;
    // Positions are the tiles' top edges (the pivot follows the top anchor).
    const float cell = shapes ? 300.0f : 280.0f, rowStep = shapes ? 430.0f : 300.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        const ShopItemConfig& c = items[i]->Config();
        // Three to a row, filled left to right. Index 4 lands in the middle column (4 % 3 = 1, x =
        // 0) of the second row (4 / 3 = 1): y = -780 for skins, -910 for shapes.
        const float x = (static_cast<float>(i % 3) - 1.0f) * 340.0f;
        const float y = -480.0f - static_cast<float>(i / 3) * rowStep;
        Tile tile;
        gui::Button& button = gui::CreateButton(*pages_[static_cast<size_t>(p)], TileName(c), "");
        Rect(button).Place({0.5f, 1.0f}, {cell, cell}, {x, y});
        tile.body = button.gameObject().GetComponent<gui::Image>();
        tile.body->color = kTileLocked;
        Style(button.gameObject(), 0.9f);
        tile.picture = &gui::CreateImage(button.gameObject(), TileName(c) + "Picture");
        tile.picture->rectTransform().Stretch(18.0f);
        tile.picture->preserveAspect = true;
        tile.picture->raycastTarget = false;
        // Transparent until ItemPictureChanged brings a texture, because an image without one
        // would draw as a plain block of colour.
        tile.picture->color = Vector4(0.0f);
        button.onClick += [this, type, i] {
            if (shop_) shop_->ItemButtonClicked(type, i);
        };
        if (shapes) {
            gui::Image& mark = gui::CreateImage(button.gameObject(), TileName(c) + "Mark", kMark);
            mark.rectTransform().Place({1.0f, 1.0f}, {64.0f, 64.0f}, {-16.0f, -16.0f});
            mark.raycastTarget = false;
            StyleMark(mark);
            tile.mark = &mark;
            std::string shape(
                NameOf(std::get<LadleShapeDescriptor>(c.shopItemDescriptor).ladleShape));
            gui::Button& buy =
                gui::CreateButton(*pages_[static_cast<size_t>(p)], "Buy:" + shape, "");
            // In the first row the tile spans y -480 to -780 and the button -795 to -875, and the
            // next tile starts at -910; the row step of 430 has to hold all of that.
            Rect(buy).Place({0.5f, 1.0f}, {cell, 80.0f}, {x, y - cell - 15.0f});
            tile.buy = &buy;
            tile.buyLabel =
                &Label(buy.gameObject(), "Buy:" + shape + "Label", "", 44.0f, {0, 0, 0, 1});
            Style(buy.gameObject(), 0.6f);
            buy.onClick += [this, i] {
                if (shop_) shop_->BuyItemButtonClicked(i);
            };
        }
        tiles.push_back(tile);
    }
}

// page_ decides which config the random buttons use on a click, so a page change has to come
// through here.
void ShopUIController::ShowPage(int page) {
    page_ = page;
    for (int i = 0; i < 3; ++i) {
        pages_[static_cast<size_t>(i)]->SetActive(i == page);
        tabs_[static_cast<size_t>(i)]->color = i == page ? kTabOn : kTabOff;
    }
    RandomButtonsChanged(page);
}

// Does the tab handler's switch without its report: OnShopPageChanged is not called, so the
// controller's own request does not come back to it.
void ShopUIController::GoToPage(int page) {
    ShowPage(page);
}

// Needs Bind first: the tile is indexed unchecked and the price is read through shop_.
void ShopUIController::ItemStateChanged(ItemType page, size_t index, const ItemState& s) {
    Tile& tile = tiles_[static_cast<size_t>(page)][index];
    tile.body->color = s.IsUsed ? kTileUsed : s.IsPurchased ? kTileOwned : kTileLocked;
    // A tile still without a texture stays transparent; ItemPictureChanged applies the same tint
    // when the picture arrives, so the two calls may come in either order.
    if (tile.picture->texture)
        tile.picture->color = s.IsPurchased ? Vector4(1.0f) : Vector4(0.45f, 0.45f, 0.5f, 1.0f);
    if (!tile.buy) return;
    const ShopItemConfig& c = shop_->Page(page)[index]->Config();
    tile.buy->gameObject().SetActive(!s.IsPurchased);
    // Level comes before coins: a shape with enough coins but too low a level still shows the
    // level in grey. Once the level is reached the price shows, grey until the coins suffice.
    if (!s.IsEnoughLevelToPurchase) {
        tile.buyLabel->SetText("LEVEL " + std::to_string(c.levelToUnlock));
        tile.buy->gameObject().GetComponent<gui::Image>()->color = kBuyOff;
    } else {
        tile.buyLabel->SetText(std::to_string(c.coinsToUnlock));
        tile.buy->gameObject().GetComponent<gui::Image>()->color =
            s.IsEnoughCoinsToPurchase ? kBuyOn : kBuyOff;
    }
}

void ShopUIController::ItemPictureChanged(ItemType page, size_t index,
                                          const engine::TexturePtr& picture) {
    Tile& tile = tiles_[static_cast<size_t>(page)][index];
    tile.picture->texture = picture;
    // The state is empty until the tile has been given its first one; the picture then shows at
    // full brightness until ItemStateChanged tints it.
    const auto& state = shop_->Page(page)[index]->State();
    tile.picture->color = !picture                         ? Vector4(0.0f)
                          : (state && !state->IsPurchased) ? Vector4(0.45f, 0.45f, 0.5f, 1.0f)
                                                           : Vector4(1.0f);
}

// Hides both buttons on the shapes page, before Bind, and when no skin of the page's kind is left
// to unlock. Lack of coins only greys the coins button; the advertisement button keeps its lit
// colour.
void ShopUIController::RandomButtonsChanged(int page) {
    const bool skins = page != ShopController::LADLE_SHAPES_PAGE;
    bool any = false, affordable = false;
    if (shop_ && skins) {
        const BuyRandomItemButtonConfig& coins = shop_->RandomCoinsConfig(page);
        any = shop_->GetUnpurchasedItemsCount(coins.itemType) > 0;
        affordable = shop_->IsEnoughCoinsToPurchase(coins.coinsToUnlock, false);
        if (coins.coinsToUnlock != shownRandomPrice_) {  // a refresh writes no text
            shownRandomPrice_ = coins.coinsToUnlock;
            randomCoinsLabel_->SetText("RANDOM  " + std::to_string(coins.coinsToUnlock));
        }
    }
    randomCoins_->gameObject().SetActive(any);
    randomAd_->gameObject().SetActive(any);
    randomCoins_->gameObject().GetComponent<gui::Image>()->color = affordable ? kBuyOn : kBuyOff;
    randomAd_->gameObject().GetComponent<gui::Image>()->color = kBuyOn;
}

void ShopUIController::CoinsChanged(int32_t coins) {
    coins_->SetText(std::to_string(coins));
}

void ShopUIController::ShowGetRewardScreen(const Gift& gift) {
    // Points into gift, so it is valid for this call only.
    const std::string* icon = nullptr;
    std::string title = "NEW!";
    if (const auto* h = gift.As<Gift::HumanSkin>()) icon = &h->icon, title = "NEW HUMAN SKIN";
    if (const auto* k = gift.As<Gift::LadleSkin>()) icon = &k->icon, title = "NEW LADLE SKIN";
    if (const auto* s = gift.As<Gift::LadleShape>()) icon = &s->icon, title = "NEW LADLE SHAPE";
    // Cleared first, so a reward whose icon matches no loaded tile picture shows its title alone,
    // not the picture of the reward before.
    rewardPicture_->texture = nullptr;
    // The icon is one of the tiles' pictures: find it by name.
    for (const auto& page : tiles_)
        for (const Tile& t : page)
            if (icon && t.picture->texture && t.picture->texture->Name() == *icon)
                rewardPicture_->texture = t.picture->texture;
    rewardPicture_->color = rewardPicture_->texture ? Vector4(1.0f) : Vector4(0.0f);
    rewardTitle_->SetText(title);
    reward_->SetActive(true);
}

void ShopUIController::HideGetRewardScreen() {
    reward_->SetActive(false);
}

void ShopUIController::ShopOpen() {
    // Nothing of the 3D scene is drawn behind the shop: the main camera sees the UI layer only.
    if (engine::Camera* camera = engine::Camera::Main()) {
        const int ui = engine::Layers::NameToLayer("UI");
        // Turns the layer number into a one-bit mask: layer 5 would give 1u << 5 = 32. A negative
        // number must not be shifted, so the mask is then 0 and the camera draws no layer.
        camera->cullingMask = ui >= 0 ? 1u << ui : 0u;
    }
    canvas_->gameObject().SetActive(true);
}

// Sets the full mask, not the one in force before ShopOpen. The reward is hidden too, or it would
// still cover the pages at the next opening.
void ShopUIController::ShopClose() {
    if (engine::Camera* camera = engine::Camera::Main()) camera->cullingMask = 0xFFFFFFFFu;  // every layer
    reward_->SetActive(false);
    canvas_->gameObject().SetActive(false);
}

bool ShopUIController::IsOpen() const {
    return canvas_->gameObject().ActiveSelf();
}

// The marks' scales change over time without a view call, so they are polled here; calling this
// after the controller's Tick shows the current frame's values.
void ShopUIController::Tick() {
    if (!shop_) return;
    const float header = shop_->HeaderMark().Scale();
    headerMark_->rectTransform().scale = Vector2(header);
    auto& shapes = tiles_[static_cast<size_t>(ShopController::LADLE_SHAPES_PAGE)];
    for (size_t i = 0; i < shapes.size(); ++i)
        shapes[i].mark->rectTransform().scale =
            Vector2(shop_->Page(ItemType::LADLE_FORM)[i]->Mark().Scale());
}

}  // namespace pellimo
