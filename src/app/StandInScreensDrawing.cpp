// The stand-in interface's look.
#include "app/StandInScreensDrawing.h"

#include <cstdio>
#include <string>

#include "app/StandInScreens.h"
#include "engine/input/Screen.h"
#include "engine/render/Font.h"
#include "storage/EnumNames.h"

namespace pellimo::app {
namespace {

const engine::Vector4 kPanel{0.05f, 0.08f, 0.2f, 0.78f};
const engine::Vector4 kButton{0.98f, 0.62f, 0.1f, 1.0f};
// Marks the buttons IsAdButton() picks, so they stand out from the plain ones.
const engine::Vector4 kAdButton{0.25f, 0.75f, 0.3f, 1.0f};
const engine::Vector4 kText{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Vector4 kDark{0.1f, 0.1f, 0.12f, 1.0f};

// Compares with the names KindName() gives. Screens without a title return an empty string, which
// DrawUi() takes as nothing to write.
std::string Title(const ScreenSnapshot& s) {
    if (s.screen == "LevelComplete") return "Level complete";
    if (s.screen == "LevelFailed") return "Level failed";
    if (s.screen == "GiftPreview") return "A gift for you";
    if (s.screen == "BonusLevelEnd") return "Bonus level over";
    if (s.screen == "BonusLevelStart") return "Bonus level!";
    if (s.screen == "GameStart") return "Drag to start";
    // The title depends on which kind of gift is held: 50 coins give "+50 coins", a skin or shape
    // its enum name. Without a gift the title stays empty.
    if (s.screen == "GetReward" && s.gift) {
        if (const auto* c = s.gift->As<Gift::Coins>())
            return "+" + std::to_string(c->amount) + " coins";
        if (const auto* h = s.gift->As<Gift::HumanSkin>())
            return "New skin " + std::string(NameOf(h->humanSkin));
        if (const auto* l = s.gift->As<Gift::LadleSkin>())
            return "New ladle " + std::string(NameOf(l->ladleSkin));
        if (const auto* p = s.gift->As<Gift::LadleShape>())
            return "New shape " + std::string(NameOf(p->ladleShape));
    }
    return "";
}

// Turns the name a button is clicked by into its label; names not listed, such as "Shop" or
// "Restart", are shown as they are. "Reward" gets no label, so DrawUi() skips it: its rectangle is
// the whole screen and a panel would hide everything.
std::string Caption(const std::string& name) {
    if (name == "ClaimX3") return "Claim x3 (ad)";
    if (name == "OpenGift") return "Open (ad)";
    if (name == "HourlyBonus") return "Bonus (ad)";
    if (name == "SkipLevel") return "Skip (ad)";
    if (name == "NextLevel") return "Next level";
    if (name == "Reward") return "";
    return name;
}

// "Continue" depends on the screen: it counts on LevelFailed and BonusLevelEnd, but not on
// LevelComplete or GiftPreview. The answer only picks the colour.
bool IsAdButton(const std::string& name, const std::string& screen) {
    return name == "ClaimX3" || name == "OpenGift" || name == "HourlyBonus" ||
           name == "SkipLevel" ||
           (name == "Continue" && (screen == "LevelFailed" || screen == "BonusLevelEnd"));
}

}  // namespace

// The engine was given a reference to this object, so it must be withdrawn before the object goes.
// After OnDisable() added_ is false and nothing is removed twice.
StandInScreensDrawing::~StandInScreensDrawing() {
    if (added_) engine::RemoveUiSource(*this);
}

void StandInScreensDrawing::OnEnable() {
    // added_ keeps a repeated enabling from registering the source a second time.
    if (!added_) engine::AddUiSource(*this, 10);
    added_ = true;
}

void StandInScreensDrawing::OnDisable() {
    if (added_) engine::RemoveUiSource(*this);
    added_ = false;
}

// Works from a single snapshot, so all parts of one frame agree. Each panel is added before the
// text that belongs on it.
void StandInScreensDrawing::DrawUi(engine::UiDrawList& list) {
    const StandInScreens* screens = screens_.Get();
    const std::shared_ptr<const engine::Font> font = engine::Font::Default();
    if (!screens || !font) return;
    const ScreenSnapshot s = screens->Snapshot();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // On a screen 1920 pixels tall unit is 2, and the 44 unit bar along the top becomes 88 pixels
    // high.
    const float unit = h / 960.0f;  // sizes are laid out for a 960 pixels tall screen
    // Nothing else is drawn during a fade, which fits the snapshot: its button list is empty then.
    if (s.fading) {
        list.AddQuad({0, 0, w, h}, {0.0f, 0.0f, 0.0f, 0.85f});
        return;
    }
    // The counters along the top.
    char top[96];
    if (s.screen == "BonusLevel")
        std::snprintf(top, sizeof top, "Coins %d   Time %.1f", s.coins, s.bonusTimeLeft);
    else
        std::snprintf(top, sizeof top, "Coins %d   Caught %d/%d", s.coins, s.points, s.pointsMax);
    list.AddQuad({0, 0, w, 44 * unit}, {0.0f, 0.0f, 0.0f, 0.35f});
    list.AddText(*font, top, {12 * unit, 0, w - 24 * unit, 44 * unit}, 26 * unit, kText);
    const bool result = s.screen == "LevelComplete" || s.screen == "LevelFailed" ||
                        s.screen == "GiftPreview" || s.screen == "BonusLevelEnd" ||
                        s.screen == "GetReward";
    if (result) list.AddQuad({w * 0.08f, h * 0.28f, w * 0.84f, h * 0.62f}, kPanel);
    const std::string title = Title(s);
    if (!title.empty()) {
        // The result panel spans 0.28 to 0.90 of the height, so 0.34 puts the title near its top;
        // without a panel it sits near the middle.
        const float y = result ? h * 0.34f : h * 0.45f;
        list.AddText(*font, title, {0, y, w, 60 * unit}, 44 * unit, kText,
                     engine::TextAlign::CENTER);
    }
    if (s.screen == "GetReward")
        list.AddText(*font, "Tap to take it", {0, h * 0.5f, w, 40 * unit}, 28 * unit, kText,
                     engine::TextAlign::CENTER);
    for (const StandInButton& b : s.buttons) {
        const std::string caption = Caption(b.name);
        if (caption.empty()) continue;
        // Goes from centre and size to the top-left corner in pixels, with the same fractions
        // StandInButton::Contains() tests, so the drawn panel is the area that clicks. At 540 x
        // 960 a button from Upper() starts at (135, 633.6) and measures 270 x 76.8.
        const engine::Rect r{(b.x - b.w * 0.5f) * w, (b.y - b.h * 0.5f) * h, b.w * w, b.h * h};
        list.AddQuad(r, IsAdButton(b.name, s.screen) ? kAdButton : kButton);
        list.AddText(*font, caption, r, 28 * unit, kDark, engine::TextAlign::CENTER);
    }
    // In its cooldown the hourly button is missing from s.buttons, so it is drawn here in grey
    // with the countdown. The numbers repeat the "HourlyBonus" rectangle of
    // StandInScreens::Buttons() and must follow it.
    if (s.screen == "GameStart" && !s.hourlyActive) {
        const engine::Rect r{(0.78f - 0.15f) * w, (0.30f - 0.04f) * h, 0.3f * w, 0.08f * h};
        list.AddQuad(r, {0.5f, 0.5f, 0.5f, 0.9f});
        list.AddText(*font, "Bonus " + s.hourlyLabel, r, 28 * unit, kText,
                     engine::TextAlign::CENTER);
    }
}

}  // namespace pellimo::app
