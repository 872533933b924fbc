// The ads network's panels on screen: the open interstitial or rewarded ad over the whole screen
// (with its countdown, Skip and Close buttons) and the banner strip at the bottom, drawn with the
// renderer's UI layer above everything else. While a panel is open it takes every pointer event
// (a tap is a landing and a lift inside the same button); the banner takes none.
#pragma once

#include "engine/input/Input.h"
#include "engine/render/UiDrawList.h"

namespace engine::sdk {

class AdsNetwork;

class AdsPanels : public UiDrawSource, public PointerCapture {
  public:
    // Draws above every other UI source.
    static constexpr int kDrawOrder = 1 << 20;

    explicit AdsPanels(AdsNetwork& network);
    ~AdsPanels() override;
    AdsPanels(const AdsPanels&) = delete;
    AdsPanels& operator=(const AdsPanels&) = delete;

    // Registers with the UI layer and `input` (may be null: drawing only).
    void Attach(Input* input);
    void Detach();

    // Screen-pixel rectangles of the current screen size.
    static Rect CloseButtonRect();
    static Rect SkipButtonRect();
    Rect BannerRect() const;

    void DrawUi(UiDrawList& list) override;
    bool CapturesPointer() const override;
    void OnCapturedPointer(const PointerEvent& e) override;

  private:
    enum class Pressed { NONE, CLOSE, SKIP };
    AdsNetwork& network_;
    Input* input_ = nullptr;
    bool attached_ = false;
    Pressed pressed_ = Pressed::NONE;
};

}  // namespace engine::sdk
