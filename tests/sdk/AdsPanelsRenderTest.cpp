// The ads network's panels as drawn: the interstitial before and after its countdown, the
// rewarded ad with Skip and then Close, the banner strip. Each is written to ad-panel-*.png in
// the working folder for a look.
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/sdk/AdsNetwork.h"
#include "engine/sdk/AdsPanels.h"
#include "engine/sdk/SdkDispatcher.h"
#include "platform/TempFolder.h"
#include "render/RenderFixture.h"

namespace engine::sdk {
namespace {

// Draws the ads panels off screen and reads single pixels back to tell which buttons, card or
// strip are on them. SetUp wires dispatcher, network and panels in that order; a test then asks
// the network for an ad, lets frames run through Seconds, and takes a Shot, so the panels show
// whatever state the network has reached. The last test skips the pixels and looks at the drawn
// vertices instead.
class AdsPanelsRender : public rendertest::OffscreenTest {
  protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        // The dispatcher must be in the runtime before time passes: Seconds advances the ads by
        // running runtime frames.
        runtime.AddSystem(dispatcher, 0);
        network = std::make_unique<AdsNetwork>(temp.Path(), dispatcher,
                                               AdPolicies{AdPolicy::INTERACTIVE, AdPolicy::INTERACTIVE},
                                               AdsNetworkSettings{5.0, 15.0, 0.08f});
        network->Initialize();
        panels = std::make_unique<AdsPanels>(*network);
        panels->Attach(nullptr);
    }
    void TearDown() override {
        // The panels let go while the network still exists, and the dispatcher leaves the runtime
        // before this fixture destroys it.
        panels->Detach();
        runtime.RemoveSystem(dispatcher);
    }
    void Seconds(double s) {
        // Adding a half rounds to the nearest whole frame, so a product falling just under a whole
        // number loses none: 0.1 s gives 6 frames, 4 s gives 240.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) runtime.Frame(1.0 / 60.0);
    }
    Image Shot(const std::string& name) {
        Image image = Draw();
        WritePng("ad-panel-" + name + ".png", image, 1);
        return image;
    }
    static Color32 At(const Image& image, const Rect& r) {
        // Samples near a corner of the rectangle, 8% across and 15% along its height, to stay
        // clear of a caption in the middle.
        return ScreenPixel(image, static_cast<int>(r.x + r.width * 0.08f), static_cast<int>(r.y + r.height * 0.15f));
    }
    // Near-white on all three channels. The card, with blue under 100, and the dark shade both
    // fail it.
    static bool IsButton(const Color32& c) { return c.r > 220 && c.g > 220 && c.b > 220; }

    testing_support::TempFolder temp;
    SdkDispatcher dispatcher;
    std::unique_ptr<AdsNetwork> network;
    std::unique_ptr<AdsPanels> panels;
};

TEST_F(AdsPanelsRender, TheInterstitialShowsCloseOnlyAfterItsCountdown) {
    Seconds(0.1);
    ASSERT_TRUE(network->ShowInterstitial());
    Seconds(1.0);
    const Image early = Shot("interstitial-countdown");
    EXPECT_FALSE(IsButton(At(early, AdsPanels::CloseButtonRect())));
    const Color32 shade = ScreenPixel(early, 10, 400);
    EXPECT_LT(shade.r + shade.g + shade.b, 90) << "the panel covers the whole screen";
    const Color32 card = ScreenPixel(early, 270, 300);
    EXPECT_GT(card.r, 200);
    EXPECT_LT(card.b, 100);
    // One second has already run, so this reaches the 5 s countdown exactly.
    Seconds(4.0);
    const Image late = Shot("interstitial-close");
    EXPECT_TRUE(IsButton(At(late, AdsPanels::CloseButtonRect())));
    EXPECT_FALSE(IsButton(At(late, AdsPanels::SkipButtonRect()))) << "an interstitial has no Skip";
}

TEST_F(AdsPanelsRender, TheRewardedAdShowsSkipAtOnceAndCloseAfterItsCountdown) {
    Seconds(0.1);
    ASSERT_TRUE(network->ShowRewarded());
    Seconds(2.0);
    const Image early = Shot("rewarded-skip");
    EXPECT_TRUE(IsButton(At(early, AdsPanels::SkipButtonRect())));
    EXPECT_FALSE(IsButton(At(early, AdsPanels::CloseButtonRect())));
    // With the 2 s before it this makes the 15 s countdown of the rewarded ad.
    Seconds(13.0);
    const Image late = Shot("rewarded-close");
    EXPECT_TRUE(IsButton(At(late, AdsPanels::SkipButtonRect())));
    EXPECT_TRUE(IsButton(At(late, AdsPanels::CloseButtonRect())));
}

TEST_F(AdsPanelsRender, TheBannerIsAStripAtTheBottom) {
    network->ShowBanner();
    const Image shown = Shot("banner");
    const Rect strip = panels->BannerRect();
    const Color32 inStrip = ScreenPixel(shown, 8, static_cast<int>(strip.y + strip.height / 2));
    // The strip is recognised by blue standing well above red, not by an exact colour.
    EXPECT_GT(inStrip.b, inStrip.r + 80);
    network->HideBanner();
    const Image hidden = Draw();
    const Color32 gone = ScreenPixel(hidden, 8, static_cast<int>(strip.y + strip.height / 2));
    // The same pixel as before. A scene that is bluish but dark may show through: it takes both
    // tests together to count as the banner.
    EXPECT_FALSE(gone.b > gone.r + 80 && gone.b > 150);
}

// The card's texts are sized by the screen's height: on a tall phone or a wide window they must
// still fit the card's width (dark ink beyond the card vanishes into the shade).
TEST_F(AdsPanelsRender, TheCardsTextsStayInsideTheCardAtEveryScreenShape) {
    Seconds(0.1);
    ASSERT_TRUE(network->ShowRewarded());
    // Compared exactly, so it must equal the panel's ink colour; if that colour changes, no vertex
    // matches and the count below fails.
    const Vector4 ink{0.16f, 0.08f, 0.02f, 1.0f};
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}, std::pair{1280, 720}}) {
        Screen::SetSize(w, h);
        UiDrawList list;
        panels->DrawUi(list);
        // At 540 wide the card runs from 54 to 486; the checks allow half a pixel beyond either
        // edge.
        const float left = w * 0.1f, right = w * 0.9f;
        int inkVertices = 0;
        for (const UiVertex& v : list.Vertices()) {
            if (v.color != ink) continue;
            ++inkVertices;
            EXPECT_GE(v.position.x, left - 0.5f) << w << "x" << h;
            EXPECT_LE(v.position.x, right + 0.5f) << w << "x" << h;
        }
        // Without this the loop would pass when no ink was drawn.
        EXPECT_GT(inkVertices, 40) << "the card's two dark lines are drawn at " << w << "x" << h;
    }
}

}  // namespace
}  // namespace engine::sdk
