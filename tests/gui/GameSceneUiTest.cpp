// The UI in the game scene: a finger on a button does not steer the ladle.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiFactory.h"
#include "interaction/GameSceneKit.h"

namespace {

using pellimo::testing::GameScene;

// The ladle's travel for a drag up the screen's middle from 20 % to 60 % of its height, with or
// without a button under the place the finger lands.
float LadleTravel(bool buttonUnderFinger, int* clicks = nullptr) {
    double t = 0.5;
    GameScene scene(pellimo::testing::Stroke(t, 0.5, 0.2, 0.6, 0.05));
    if (buttonUnderFinger) {
        auto& canvas = engine::gui::CreateCanvas(scene.Runtime().ActiveScene(), "Canvas");
        auto& button = engine::gui::CreateButton(canvas.gameObject(), "Skip", "SKIP");
        // 20 % up a 1080 x 1920 canvas, 300 units wide and tall.
        button.gameObject().GetComponent<engine::gui::RectTransform>()->Place({0.5f, 0.2f}, {300, 300});
        if (clicks) button.onClick.Add([clicks] { ++*clicks; });
    }
    const engine::Vector3 start = scene.TheLadle().LadlePosition();
    scene.Frames(90);
    return glm::length(scene.TheLadle().LadlePosition() - start);
}

TEST(GameSceneUiTest, AFingerThatLandsOnAButtonDoesNotSteerTheLadle) {
    const float free = LadleTravel(false);
    EXPECT_GT(free, 1.0f);
    int clicks = 0;
    // The finger leaves the button on its way up, but the button stays selected: no steering at
    // all, and no click either (released elsewhere).
    EXPECT_LT(LadleTravel(true, &clicks), 0.05f);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
