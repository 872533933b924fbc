// AdsPanels: layout, drawing and the taps of the ad panels.
#include "engine/sdk/AdsPanels.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/sdk/AdsNetwork.h"

namespace engine::sdk {
namespace {

// Draws the banner or the open ad panel each time the UI layer asks, and turns taps on the panel
// into presses on the network. It keeps no ad state: what is visible, the countdown and the
// buttons are read from AdsNetwork at every draw and pointer event. Layout is in fractions of the
// current screen size, and the same rectangles serve drawing and hit testing, so the two stay
// aligned after a resize. Attach connects both roles and Detach undoes them.
float W() { return static_cast<float>(Screen::Width()); }
float H() { return static_cast<float>(Screen::Height()); }

const Vector4 kShade{0.06f, 0.07f, 0.11f, 0.97f};
const Vector4 kCard{0.96f, 0.55f, 0.18f, 1.0f};
const Vector4 kCardInk{0.16f, 0.08f, 0.02f, 1.0f};
const Vector4 kButton{0.93f, 0.93f, 0.95f, 1.0f};
const Vector4 kButtonInk{0.1f, 0.1f, 0.14f, 1.0f};
const Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vector4 kDim{0.72f, 0.74f, 0.8f, 1.0f};

// One centred line at `size`, made smaller where it would be wider than its rectangle (the sizes
// follow the screen's height, and a tall phone's screen is narrow for them).
void Line(UiDrawList& list, const Font& font, std::string_view text, const Rect& r, float size, const Vector4& color) {
    const float width = font.MeasureWidth(text, size);
    // Text may fill 94% of the rectangle. Text measuring 188 in a rectangle 100 wide has room for
    // 94, so its size is halved.
    const float room = r.width * 0.94f;
    if (width > room) size *= room / width;
    list.AddText(font, text, r, size, color, TextAlign::CENTER);
}

void Button(UiDrawList& list, const Font& font, const Rect& r, const char* label) {
    list.AddQuad(r, kButton);
    Line(list, font, label, r, r.height * 0.55f, kButtonInk);
}

}  // namespace

AdsPanels::AdsPanels(AdsNetwork& network) : network_(network) {}

AdsPanels::~AdsPanels() { Detach(); }

void AdsPanels::Attach(Input* input) {
    // The flag keeps the source from being registered twice, and lets the destructor call Detach
    // whether or not the owner already did.
    if (attached_) return;
    attached_ = true;
    AddUiSource(*this, kDrawOrder);
    input_ = input;
    if (input_) input_->SetPointerCapture(this);
}

void AdsPanels::Detach() {
    if (!attached_) return;
    attached_ = false;
    RemoveUiSource(*this);
    if (input_) input_->SetPointerCapture(nullptr);
    input_ = nullptr;
}

Rect AdsPanels::CloseButtonRect() { return {W() * 0.62f, H() * 0.04f, W() * 0.34f, H() * 0.065f}; }
Rect AdsPanels::SkipButtonRect() { return {W() * 0.04f, H() * 0.04f, W() * 0.30f, H() * 0.065f}; }

Rect AdsPanels::BannerRect() const {
    // Rounded so the strip covers whole pixels: at a height of 960 and a fraction of 0.08, 76.8
    // becomes 77 and the strip starts at 883.
    const float h = std::round(H() * network_.Settings().bannerHeightFraction);
    return {0.0f, H() - h, W(), h};
}

void AdsPanels::DrawUi(UiDrawList& list) {
    if (!network_.BannerShown() && !network_.PanelOpen()) return;
    std::shared_ptr<const Font> font;
    try {
        font = Font::Default();
    } catch (const std::exception& e) {
        // Static, so a missing font is logged once per run and not at every draw.
        static bool told = false;
        if (!told) Log::Warning(std::string("ad panels drawn without text: ") + e.what());
        told = true;
        return;
    }
    // An open panel takes precedence: the banner is left out until it closes, though its shown
    // flag stays set.
    if (network_.BannerShown() && !network_.PanelOpen()) {
        const Rect b = BannerRect();
        list.AddQuad(b, {0.12f, 0.36f, 0.72f, 1.0f});
        list.AddQuad({b.x, b.y, b.width, 2.0f}, {0.9f, 0.9f, 1.0f, 1.0f});
        Line(list, *font, "AD  \xC2\xB7  Pellimo: scoop them all!", b, b.height * 0.42f, kWhite);
        return;
    }
    const bool rewarded = network_.PanelFormat() == AdFormat::REWARDED;
    list.AddQuad({0.0f, 0.0f, W(), H()}, kShade);
    const Rect card{W() * 0.1f, H() * 0.2f, W() * 0.8f, H() * 0.5f};
    list.AddQuad(card, kCard);
    Line(list, *font, rewarded ? "Rewarded ad" : "Advertisement", {card.x, card.y + card.height * 0.1f, card.width, card.height * 0.12f},
         card.height * 0.09f, kCardInk);
    Line(list, *font, "Pellimo", {card.x, card.y + card.height * 0.38f, card.width, card.height * 0.2f},
         card.height * 0.2f, kWhite);
    Line(list, *font, "A stand-in ad of the local network", {card.x, card.y + card.height * 0.72f, card.width, card.height * 0.1f},
         card.height * 0.055f, kCardInk);
    const double left = network_.SecondsUntilClose();
    const Rect status{0.0f, H() * 0.76f, W(), H() * 0.06f};
    if (left > 1e-9) {
        // Rounds up so the text never reads 0 while Close is still hidden: 4.2 s left shows 5. The
        // small subtraction keeps a value a hair above 3 from showing 4, and matches the tolerance
        // used by CloseShown.
        const int seconds = static_cast<int>(std::ceil(left - 1e-9));
        const std::string text = (rewarded ? "Reward in " : "Close in ") + std::to_string(seconds) + " s";
        Line(list, *font, text, status, status.height * 0.6f, kDim);
    } else {
        Line(list, *font, rewarded ? "Reward earned" : "Thanks for watching", status, status.height * 0.6f, kDim);
        Button(list, *font, CloseButtonRect(), "Close");
    }
    if (rewarded) Button(list, *font, SkipButtonRect(), "Skip");
}

bool AdsPanels::CapturesPointer() const { return network_.PanelOpen(); }

void AdsPanels::OnCapturedPointer(const PointerEvent& e) {
    // Tests a button only while the network shows it, so a press on the place where Close will
    // appear counts as NONE.
    auto hit = [&]() {
        if (network_.CloseShown() && CloseButtonRect().Contains(e.position)) return Pressed::CLOSE;
        if (network_.SkipShown() && SkipButtonRect().Contains(e.position)) return Pressed::SKIP;
        return Pressed::NONE;
    };
    if (e.phase == PointerPhase::DOWN) {
        pressed_ = hit();
    } else if (e.phase == PointerPhase::UP) {
        const Pressed released = hit();
        // The lift must hit the button that took the landing. A finger that lands before Close
        // appears and lifts after it does not close the ad, nor does one that slides from Skip to
        // Close.
        if (released != Pressed::NONE && released == pressed_) {
            if (released == Pressed::CLOSE) network_.PressClose();
            else network_.PressSkip();
        }
        // Cleared after every lift so an old landing cannot pair with a later one.
        pressed_ = Pressed::NONE;
    }
}

}  // namespace engine::sdk
