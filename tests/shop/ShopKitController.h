// The shop controller on a real storage (counting its writes) on a temporary folder, the built
// archives, the shipped shop content, and recording fakes of the advertisement, analytics and
// screen ports. Launch() is a start of the game on the same folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "engine/core/Random.h"
#include "platform/TempFolder.h"
#include "shop/ShopContent.h"
#include "shop/ShopController.h"
#include "storage/PlayerProgressRepository.h"
#include "storage/Storage.h"
#include "support/CountingRepository.h"

namespace shoptest {

using namespace pellimo;  // NOLINT: the tests read better with the game's names

// Assembles a shop from real storage, assets and content, with fakes at its edges that keep what
// they were told. Calls flow from the test into ShopController and out to storage, whose saves
// raise the writes counter, and to the fakes, whose records the test reads back. The policy below
// decides which advertisement callback FakeAds runs, and when. Launch replaces storage, assets and
// shop and wipes the view's record, but keeps the folder, content, fakes and counter, so a test
// that needs an empty log or a zero count must reset it itself.
enum class AdPolicy { Complete, Skip, Unavailable, Later };

struct FakeAds final : IRewardedAds {
    AdPolicy policy = AdPolicy::Complete;
    int shown = 0;
    void ShowRewardedAd(std::function<void()> completed, std::function<void()> skipped) override {
        // Neither callback runs and shown is not raised, so the caller hears nothing back.
        if (policy == AdPolicy::Unavailable) return;
        ++shown;
        if (policy == AdPolicy::Complete && completed) completed();
        if (policy == AdPolicy::Skip && skipped) skipped();
        // Complete and Skip answer inside this call; Later only stores the completion, and a
        // second advertisement overwrites the stored one.
        if (policy == AdPolicy::Later) pending = std::move(completed);
    }
    std::function<void()> pending;  // AdPolicy::Later: the completion, run by the test
};

struct FakeAnalytics final : IShopAnalytics {
    std::vector<std::string> calls;
    void LogShopOpen(int32_t level, int32_t coins) override { Add("ShopOpen", level, coins); }
    void LogLadleShapePurchase(int32_t level, int32_t coins) override {
        Add("LadleShapePurchase", level, coins);
    }
    void LogAdsUnlockRandomButtonClick(int32_t level, int32_t coins, ItemType t) override {
        // Add joins the extra text without a separator, so the space is put in front here.
        Add("AdsUnlock", level, coins, std::string(" ") + std::string(NameOf(t)));
    }
    void LogCoinsUnlockRandomButtonClick(int32_t level, int32_t coins, ItemType t) override {
        Add("CoinsUnlock", level, coins, std::string(" ") + std::string(NameOf(t)));
    }
    void Add(const char* name, int32_t level, int32_t coins, const std::string& more = "") {
        // Tests compare these lines as whole strings, for example "ShopOpen 5 40", so the order
        // and spacing are part of the contract.
        calls.push_back(std::string(name) + " " + std::to_string(level) + " " +
                        std::to_string(coins) + more);
    }
};

struct RecordingView final : IShopView {
    int stateChanges = 0, pictureChanges = 0, opened = 0, closed = 0, hidden = 0;
    std::vector<int32_t> coins;
    std::vector<Gift> rewards;
    void ShopOpen() override { ++opened; }
    void ShopClose() override { ++closed; }
    void ItemStateChanged(ItemType, size_t, const ItemState&) override { ++stateChanges; }
    void ItemPictureChanged(ItemType, size_t, const engine::TexturePtr&) override {
        ++pictureChanges;
    }
    void CoinsChanged(int32_t c) override { coins.push_back(c); }
    void ShowGetRewardScreen(const Gift& gift) override { rewards.push_back(gift); }
    void HideGetRewardScreen() override { ++hidden; }
};

inline ShopContent ShippedShopContent() {
    ContentErrors errors;
    ShopContent content = ReadShopContent(PELLIMO_SOURCE_DIR "/content", errors);
    // Content errors fail the test without ending it; the fatal ASSERT macros cannot be used in a
    // function that returns a value.
    for (const auto& e : errors) ADD_FAILURE() << e.ToLine();
    return content;
}

class ShopControllerTest : public ::testing::Test {
  protected:
    ShopControllerTest() : content(ShippedShopContent()) {
        // A fixed seed makes the random picks repeat from run to run.
        engine::Random::InitState(7);
        Launch();
    }

    // A new start of the game on the same data folder; Init is left to the test.
    void Launch() {
        // Taken down users first: the shop refers to both others, and the asset manager's callback
        // reads storage. The old storage is also gone before a new one opens the same folder.
        shop.reset();
        assets.reset();
        storage.reset();
        storage = std::make_unique<Storage>(std::make_unique<testing_support::CountingRepository>(
            std::make_unique<PlayerProgressRepository>(folder.Path()), &writes));
        assets = std::make_unique<AssetManager>(AssetManagerSetup{
            PELLIMO_BUILT_ASSETS_DIR,
            [this] {
                return storage->GetLastUsed(ItemType::LADLE_FORM).As<LadleShapeAsset>()->ladleShape;
            },
            false});
        assets->LoadIcons();  // as the load configuration does for the shop's scene
        view = RecordingView{};
        // The view is a member that Launch overwrites in place, so its address stays valid for
        // each new shop.
        shop = std::make_unique<ShopController>(
            ShopWiring{*storage, *assets, ads, analytics, &view}, content);
    }

    size_t ShapeIndex(LadleShape shape) const {
        for (size_t i = 0; i < content.ladleShapes.size(); ++i)
            if (ToAsset(content.ladleShapes[i]) == Asset(LadleShapeAsset{shape})) return i;
        // A missing shape fails the test but still returns a usable index, DEFAULT's tile.
        ADD_FAILURE() << "no tile for the shape";
        return 0;
    }
    const ShopItem& ShapeTile(LadleShape shape) const {
        return *shop->Page(ItemType::LADLE_FORM)[ShapeIndex(shape)];
    }
    ItemState ShapeState(LadleShape shape) const {
        // A tile without a state reads as a default ItemState, so call Init before relying on the
        // flags.
        return ShapeTile(shape).State().value_or(ItemState{});
    }
    ExclamationPoint& ShapeMark(LadleShape shape) {
        return shop->Page(ItemType::LADLE_FORM)[ShapeIndex(shape)]->Mark();
    }
    void Tick(float seconds) {
        // The small margin absorbs float rounding, so 0.3 seconds is three steps and not four.
        // Times between steps round up: 0.25 also takes three.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) shop->Tick(0.1f);
    }

    ShopContent content;
    testing_support::TempFolder folder;
    int writes = 0;
    FakeAds ads;
    FakeAnalytics analytics;
    RecordingView view;
    // Members are destroyed in reverse order: shop, assets, storage, and the folder after them.
    std::unique_ptr<Storage> storage;
    std::unique_ptr<AssetManager> assets;
    std::unique_ptr<ShopController> shop;
};

}  // namespace shoptest
