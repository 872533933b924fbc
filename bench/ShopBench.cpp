// The shop's state refresh with nothing changed: the game calls it after every level switch and
// coin gift, and the shop after every action. It must neither allocate nor store anything.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/platform/TempFolder.h"
#include "../tests/support/CountingRepository.h"
#include "AllocationCounter.h"
#include "assets/AssetManager.h"
#include "engine/core/Runtime.h"
#include "shop/ShopContent.h"
#include "shop/ShopController.h"
#include "shop/ShopUIController.h"
#include "storage/PlayerProgressRepository.h"
#include "storage/Storage.h"

namespace {

using namespace pellimo;  // NOLINT

struct NoAds final : IRewardedAds {
    void ShowRewardedAd(std::function<void()>, std::function<void()>) override {}
};
struct NoAnalytics final : IShopAnalytics {
    void LogShopOpen(int32_t, int32_t) override {}
    void LogLadleShapePurchase(int32_t, int32_t) override {}
    void LogAdsUnlockRandomButtonClick(int32_t, int32_t, ItemType) override {}
    void LogCoinsUnlockRandomButtonClick(int32_t, int32_t, ItemType) override {}
};

void BM_ShopUpdateState(benchmark::State& state) {
    testing_support::TempFolder folder;
    int writes = 0;
    Storage storage(std::make_unique<testing_support::CountingRepository>(
        std::make_unique<PlayerProgressRepository>(folder.Path()), &writes));
    storage.SetLevelId(6);
    storage.SetCoins(900);
    storage.PurchaseItem(HumanSkinAsset{HumanSkin::NINJA});
    storage.PurchaseItem(LadleShapeAsset{LadleShape::HORNS});
    ContentErrors errors;
    const ShopContent content = ReadShopContent(PELLIMO_SOURCE_DIR "/content", errors);
    if (!errors.empty() || content.ladleShapes.empty()) {
        state.SkipWithError("the shop's content does not read");
        return;
    }
    // No archives: the shop runs on the built-in art, which the refresh never touches.
    AssetManager assets({folder.Path().string(), [] { return LadleShape::DEFAULT; }, false});
    NoAds ads;
    NoAnalytics analytics;
    // /1: with the shop's screen listening, on its own page of ladle skins.
    engine::Runtime runtime;
    std::unique_ptr<ShopUIController> ui;
    if (state.range(0) == 1) ui = std::make_unique<ShopUIController>(runtime.ActiveScene(), 20);
    ShopController shop({storage, assets, ads, analytics, ui.get()}, content);
    if (ui) ui->Bind(shop);
    shop.Init();
    shop.UpdateState();
    writes = 0;
    const uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) shop.UpdateState();
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - allocsBefore) / n;
    state.counters["store_writes"] = static_cast<double>(writes) / n;
}
BENCHMARK(BM_ShopUpdateState)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
