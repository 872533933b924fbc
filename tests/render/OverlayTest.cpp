// The developer overlay draws through ImGui into the same offscreen context, with added sections.
#include <cstdlib>

#include "RenderFixture.h"
#include "engine/render/DevOverlay.h"

namespace rendertest {
namespace {

class OverlayTest : public OffscreenTest {};

TEST_F(OverlayTest, VisibleOverlayDrawsItsPanelAndSectionsAndHiddenDrawsNothing) {
    engine::DevOverlay overlay(*window_);
    int sectionCalls = 0;
    const int id = engine::AddOverlaySection("Humans", [&](engine::OverlayPanel& panel) {
        ++sectionCalls;
        panel.Text("human 0: RUN");
    });
    engine::OverlayStats stats;
    stats.frameDelta = 1.0 / 60.0;

    const engine::Image plain = Draw();
    overlay.Draw(stats, *renderer_);  // hidden: nothing
    EXPECT_EQ(sectionCalls, 0);

    overlay.SetVisible(true);
    // ImGui lays a window out on its first frame and shows it on the next.
    for (int i = 0; i < 3; ++i) {
        Draw();
        overlay.Draw(stats, *renderer_);
    }
    const engine::Image shot = renderer_->ReadPixels(window_->GameViewport());
    if (const char* keep = std::getenv("PELLIMO_KEEP_SCREENSHOTS")) {
        engine::WritePng(std::string(keep) + "/overlay.png", shot, 1);
    }
    EXPECT_EQ(sectionCalls, 3);
    // The panel sits at the top-left: pixels there changed from the plain frame.
    int changed = 0;
    for (int y = 10; y < 60; ++y) {
        for (int x = 10; x < 200; ++x) changed += engine::ScreenPixel(shot, x, y) == engine::ScreenPixel(plain, x, y) ? 0 : 1;
    }
    EXPECT_GT(changed, 190 * 50 / 2);
    engine::RemoveOverlaySection(id);
}

}  // namespace
}  // namespace rendertest
