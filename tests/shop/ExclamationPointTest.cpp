// The shop's exclamation marks: causes, the hide routine on real time, the chain from a ladle-shape
// tile to the page header and the shop button, and what a restart remembers (the saved file's
// bytes included).
#include "ShopKitController.h"
#include "platform/TempFolder.h"
#include "shop/ShopButtonExclamation.h"

namespace shoptest {
namespace {

using Cause = ExclamationPoint::TriggerCause;

TEST(ExclamationPointTest, CausesAreAcceptedOncePerCauseAndBothIsFinal) {
    struct Case {
        std::vector<Cause> causes;
        int accepted;
        Cause last;
    };
    const Case cases[] = {
        {{Cause::EnoughLevels}, 1, Cause::EnoughLevels},
        {{Cause::EnoughLevels, Cause::EnoughLevels}, 1, Cause::EnoughLevels},
        {{Cause::EnoughLevels, Cause::Both}, 2, Cause::Both},
        {{Cause::Both, Cause::EnoughLevels, Cause::Any, Cause::Both}, 1, Cause::Both},
        {{Cause::Any, Cause::Any, Cause::Any}, 3, Cause::Any},
    };
    for (const Case& c : cases) {
        ExclamationPoint mark;
        mark.Init();
        int accepted = 0;
        mark.OnExclamationPointTriggerRequested += [&] { ++accepted; };
        for (Cause cause : c.causes) mark.SetTrigger(cause);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(mark.CurrentTriggerCause(), c.last);
        EXPECT_TRUE(mark.ShouldTrigger());  // armed even by a refused cause
        EXPECT_FLOAT_EQ(mark.Scale(), 0.0f);
    }
}

TEST(ExclamationPointTest, TheHideRoutineWaitsThenShrinksOnRealTime) {
    struct Case {
        float showTime, hideTime;
        std::vector<std::pair<float, float>> scaleAt;  // seconds after the deactivation, scale
    };
    const Case cases[] = {
        {1, 1, {{0.5f, 1.0f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {2.0f, 0.0f}}},
        {0, 0, {{0.0f, 0.0f}}},
        {1, 2, {{1.5f, 1.0f}, {2.5f, 0.5f}, {3.0f, 0.0f}}},  // the shrink is the last second
    };
    for (const Case& c : cases) {
        ExclamationPoint mark;
        mark.Init();
        mark.SetTrigger(Cause::Any);
        mark.TryToTrigger();
        ASSERT_FLOAT_EQ(mark.Scale(), 1.0f);
        mark.TryToDeactivate(c.showTime, c.hideTime);
        EXPECT_TRUE(mark.Deactivated());
        float now = 0.0f;
        for (auto [at, scale] : c.scaleAt) {
            while (now < at - 1e-4f) {
                mark.Tick(0.05f);
                now += 0.05f;
            }
            EXPECT_NEAR(mark.Scale(), scale, 1e-3f) << at;
        }
        mark.Tick(0.05f);  // past the end, whatever the sum of the steps
        EXPECT_FALSE(mark.Hiding());
    }
}

TEST(ExclamationPointTest, DeactivationNeedsAShownMarkOnAnActiveHolder) {
    ExclamationPoint never;
    never.Init();
    never.SetTrigger(Cause::Any);  // armed, never shown
    never.TryToDeactivate(0, 0);
    EXPECT_FALSE(never.Deactivated());

    ExclamationPoint inactive;
    inactive.SetTrigger(Cause::Any);
    inactive.TryToTrigger();
    inactive.SetHolderActive(false);
    inactive.TryToDeactivate(0, 0);
    EXPECT_FALSE(inactive.Deactivated());
    EXPECT_FLOAT_EQ(inactive.Scale(), 1.0f);

    ExclamationPoint cut;  // disabled in the middle of its shrink: ends hidden
    cut.SetTrigger(Cause::Any);
    cut.TryToTrigger();
    cut.TryToDeactivate(0, 1);
    cut.Tick(0.3f);
    EXPECT_GT(cut.Scale(), 0.0f);
    cut.OnHolderDisabled();
    EXPECT_FLOAT_EQ(cut.Scale(), 0.0f);
    cut.Tick(1.0f);
    EXPECT_FLOAT_EQ(cut.Scale(), 0.0f);
}

TEST_F(ShopControllerTest, AShapeBuyableByLevelThenByCoinsLightsHeaderAndShopButtonOncePerCause) {
    storage->SetLevelId(1);
    shop->Init();
    int shopButton = 0, retired = 0;
    shop->OnShouldExclamateShopButton += [&] { ++shopButton; };
    shop->OnDeactivateExclamateShopButton += [&] { ++retired; };
    EXPECT_EQ(shopButton, 0);

    storage->SetLevelId(2);  // HANDS by level, not by coins
    shop->UpdateState();
    EXPECT_EQ(shopButton, 1);
    EXPECT_EQ(ShapeMark(LadleShape::HANDS).CurrentTriggerCause(), Cause::EnoughLevels);
    EXPECT_FLOAT_EQ(shop->HeaderMark().Scale(), 1.0f);
    EXPECT_FLOAT_EQ(ShapeMark(LadleShape::HANDS).Scale(), 0.0f);  // the tile's waits for page 2
    shop->UpdateState();
    EXPECT_EQ(shopButton, 1);  // the same state does not reach the mark

    shop->OnShopPageChanged(ShopController::LADLE_SHAPES_PAGE);
    EXPECT_EQ(retired, 1);
    EXPECT_FLOAT_EQ(ShapeMark(LadleShape::HANDS).Scale(), 1.0f);
    EXPECT_FLOAT_EQ(ShapeMark(LadleShape::HORNS).Scale(), 0.0f);  // never armed
    Tick(1.5f);
    EXPECT_NEAR(ShapeMark(LadleShape::HANDS).Scale(), 0.5f, 1e-3f);
    EXPECT_NEAR(shop->HeaderMark().Scale(), 0.5f, 1e-3f);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(ShapeMark(LadleShape::HANDS).Scale(), 0.0f);
    EXPECT_FLOAT_EQ(shop->HeaderMark().Scale(), 0.0f);

    storage->SetCoins(300);  // now affordable: armed again, with Both
    shop->UpdateState();
    EXPECT_EQ(shopButton, 2);
    EXPECT_EQ(ShapeMark(LadleShape::HANDS).CurrentTriggerCause(), Cause::Both);
    storage->SetCoins(299);
    shop->UpdateState();
    storage->SetCoins(5000);
    shop->UpdateState();
    EXPECT_EQ(shopButton, 2);  // Both is final
}

TEST_F(ShopControllerTest, RestartsRememberWhetherAShapesMarkWasShown) {
    // Armed before the restart, never shown: shown on the first page 2 after it.
    storage->SetLevelId(2);
    shop->Init();
    EXPECT_FALSE(ShapeMark(LadleShape::HANDS).Triggered());
    EXPECT_EQ(testing_support::ReadFile(folder.Path() / "exclamation_points.json"),
              "[\"{\\\"triggerCause\\\":2,\\\"triggered\\\":false,\\\"ladleShape\\\":2}\"]");
    Launch();
    shop->Init();
    EXPECT_TRUE(ShapeMark(LadleShape::HANDS).Deactivated());
    shop->OnShopPageChanged(ShopController::LADLE_SHAPES_PAGE);
    EXPECT_FLOAT_EQ(ShapeMark(LadleShape::HANDS).Scale(), 1.0f);
    EXPECT_EQ(testing_support::ReadFile(folder.Path() / "exclamation_points.json"),
              "[\"{\\\"triggerCause\\\":2,\\\"triggered\\\":true,\\\"ladleShape\\\":2}\"]");

    // Shown and unchanged: no mark on page 2 after the next restart.
    Launch();
    int shopButton = 0;
    shop->OnShouldExclamateShopButton += [&] { ++shopButton; };
    shop->Init();
    shop->OnShopPageChanged(ShopController::LADLE_SHAPES_PAGE);
    EXPECT_FLOAT_EQ(ShapeMark(LadleShape::HANDS).Scale(), 0.0f);
    EXPECT_EQ(shopButton, 0);

    // A new cause after a restart arms it again.
    storage->SetCoins(300);
    shop->UpdateState();
    EXPECT_EQ(shopButton, 1);
    shop->OnShopPageChanged(ShopController::HUMAN_SKINS_PAGE);
    shop->OnShopPageChanged(ShopController::LADLE_SHAPES_PAGE);
    EXPECT_FLOAT_EQ(ShapeMark(LadleShape::HANDS).Scale(), 1.0f);
    EXPECT_EQ(testing_support::ReadFile(folder.Path() / "exclamation_points.json"),
              "[\"{\\\"triggerCause\\\":3,\\\"triggered\\\":true,\\\"ladleShape\\\":2}\"]");
}

TEST_F(ShopControllerTest, TheShopButtonsMarkLightsWithAShapeAndVanishesAtOnceOnPageTwo) {
    ShopButtonExclamation button;
    IShopButtonMark& port = button;
    port.Init();
    storage->SetLevelId(1);
    shop->OnShouldExclamateShopButton += [&] { port.SetTriggerAnyAndTryToTrigger(); };
    shop->OnDeactivateExclamateShopButton += [&] { port.TryToDeactivate(0, 0); };
    shop->Init();
    EXPECT_FLOAT_EQ(button.Scale(), 0.0f);
    storage->SetLevelId(2);
    shop->UpdateState();
    EXPECT_FLOAT_EQ(button.Scale(), 1.0f);
    shop->OnShopPageChanged(ShopController::LADLE_SHAPES_PAGE);
    EXPECT_FLOAT_EQ(button.Scale(), 0.0f);  // at once, not after a second
    EXPECT_FALSE(button.Mark().Hiding());
}

}  // namespace
}  // namespace shoptest
