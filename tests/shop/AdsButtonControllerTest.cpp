// The hourly bonus button: active, cooling down with its countdown (whole minutes, on real time),
// back to active, and never locked longer than one timeout by a stamp ahead of the clock.
#include <gtest/gtest.h>

#include "ShopKit.h"
#include "engine/core/Time.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "shop/AdsButtonController.h"

namespace pellimo {
namespace {

// Puts an AdsButtonController on a button with its pictures, label, storage and a stand-alone
// clock, then drives it two ways: UpdateTime works out the state from the stored stamp, and Frames
// lets the countdown run by itself. The tests leave `now` fixed, so a label that moves during
// Frames is moved by the frames and not by unixNow. The outcome is read from the label, the
// picture and whether the button can be pressed.
class AdsButtonTest : public shoptest::ShopTest {
  protected:
    AdsButtonTest() {
        gifts.hourlyGiftTimeout = 3600.0f;
        engine::gui::Button& button = engine::gui::CreateButton(Root(), "HourlyBonus");
        controller = &button.gameObject().AddComponent<AdsButtonController>();
        // Both textures have the same size and name, so only the pointer tells them apart when
        // Picture() is compared.
        controller->config.activeBonusButton = std::make_shared<engine::Texture>(engine::Image(1, 1), "picture");
        controller->config.inactiveBonusButton = std::make_shared<engine::Texture>(engine::Image(1, 1), "picture");
        controller->storage = &storage;
        controller->giftConfig = &gifts;
        controller->timerLabel = &engine::gui::CreateText(button.gameObject(), "Timer", "");
        controller->unixNow = [this] { return now; };
        controller->OnButtonClick.Add([this] { ++clicks; });
        controller->Init();
    }
    bool LabelShown() const { return controller->timerLabel->gameObject().ActiveSelf(); }
    const engine::TexturePtr& Picture() const {
        return controller->gameObject().GetComponent<engine::gui::Image>()->texture;
    }
    void ExpectActive() {
        EXPECT_TRUE(controller->IsActive());
        EXPECT_TRUE(controller->Button()->Interactable());
        EXPECT_FALSE(LabelShown());
        EXPECT_EQ(Picture(), controller->config.activeBonusButton);
    }

    GiftConfig gifts;
    AdsButtonController* controller = nullptr;
    int64_t now = 1'800'000'000;
    int clicks = 0;
};

TEST_F(AdsButtonTest, NeverGrantedItIsActiveAndAClickIsReported) {
    controller->UpdateTime();
    ExpectActive();
    canvas->Layout();
    // The click is aimed at a screen position, so the layout runs first to give the rectangle its
    // place.
    Click(controller->gameObject().GetComponent<engine::gui::RectTransform>()->ScreenCenter());
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdsButtonTest, TenMinutesAfterABonusItCountsDownFrom50WhilePaused) {
    // 600 of the 3600 seconds have passed, which leaves 3000 seconds, or 50:00.
    storage.SetLastHourlyBonusClickTime(now - 600);
    controller->UpdateTime();
    EXPECT_FALSE(controller->IsActive());
    EXPECT_FALSE(controller->Button()->Interactable());
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(Picture(), controller->config.inactiveBonusButton);
    EXPECT_EQ(controller->timerLabel->GetText(), "50:00");
    engine::Time::SetTimeScale(0.0f);
    Frames(61);
    EXPECT_EQ(controller->timerLabel->GetText(), "49:59") << "the countdown runs while paused";
}

TEST_F(AdsButtonTest, AFreshBonusReadsSixtyMinutesAndFreesTheButtonWhenItRunsOut) {
    // Changed after Init: the controller holds a pointer to gifts, so the next bonus must already
    // use the new timeout.
    gifts.hourlyGiftTimeout = 2.0f;
    controller->OnHourlyBonusReceived();
    EXPECT_EQ(storage.LastHourlyBonusClickTime(), now);
    EXPECT_EQ(controller->timerLabel->GetText(), "00:02");
    Frames(121);
    ExpectActive();

    gifts.hourlyGiftTimeout = 3600.0f;
    controller->OnHourlyBonusReceived();
    EXPECT_EQ(controller->timerLabel->GetText(), "60:00") << "whole minutes, not 00:00";
}

TEST_F(AdsButtonTest, ExactlyOneTimeoutAfterTheBonusItIsActive) {
    // The boundary belongs to the active side: 3600 seconds gone leave nothing to wait, 3599 leave
    // one second.
    storage.SetLastHourlyBonusClickTime(now - 3600);
    controller->UpdateTime();
    ExpectActive();
    storage.SetLastHourlyBonusClickTime(now - 3599);
    controller->UpdateTime();
    EXPECT_EQ(controller->timerLabel->GetText(), "00:01");
}

TEST_F(AdsButtonTest, AStampAheadOfTheClockLocksForOneTimeoutAtMost) {
    // The bonus was taken with the device clock a day ahead; the clock was set right since.
    gifts.hourlyGiftTimeout = 3.0f;
    // Counted plainly from this stamp the wait would be 86400 + 3 seconds; the cap brings it down
    // to 3.
    const int64_t stamp = now + 86400;
    storage.SetLastHourlyBonusClickTime(stamp);
    controller->UpdateTime();
    EXPECT_EQ(controller->timerLabel->GetText(), "00:03") << "one timeout, not a day and more";
    // At 60 frames a second this is about 2.08 of the 3 seconds; the 0.92 left reads 00:01, so the
    // label rounds up.
    Frames(125);
    controller->UpdateTime();  // the start screen shows again: the countdown is not restarted
    EXPECT_EQ(controller->timerLabel->GetText(), "00:01");
    Frames(60);
    ExpectActive();
    // The stamp is still a day ahead of `now` here, so working the wait out afresh would lock the
    // button again.
    controller->UpdateTime();
    ExpectActive();
    EXPECT_EQ(storage.LastHourlyBonusClickTime(), stamp) << "the stored time stays as written";
}

}  // namespace
}  // namespace pellimo
