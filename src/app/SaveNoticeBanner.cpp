// SaveNoticeBanner: the data folder's notices into a banner.
#include "app/SaveNoticeBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiFactory.h"
#include "engine/platform/DataFolder.h"

namespace pellimo::app {

// Shows failed saves on a canvas that is switched on and off as a whole. Awake builds the panel
// and text and hides them. While the component is enabled, a hook hands notices to Hear, which
// either raises the banner or strikes a file off the failing set, and Update counts the time down.
// The canvas's enabled flag is the record of whether the banner is up, so Shown reads it and Hide
// clears it.
std::string SaveNoticeBanner::MessageFor(std::string_view reason) {
    return "Your progress could not be saved (" + std::string(reason) +
           "). Play goes on; it is saved again at the next change.";
}

void SaveNoticeBanner::Awake() {
    canvas_ = gameObject().GetComponent<engine::gui::Canvas>();
    engine::gui::Image& panel = engine::gui::CreateImage(gameObject(), "SaveNoticePanel", {0.08f, 0.08f, 0.1f, 0.86f});
    panel.raycastTarget = false;
    auto* rect = panel.gameObject().GetComponent<engine::gui::RectTransform>();
    rect->SetAnchors({0.04f, 1.0f}, {0.96f, 1.0f});
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {0.0f, 190.0f};
    rect->anchoredPosition = {0.0f, -40.0f};
    text_ = &engine::gui::CreateText(panel.gameObject(), "SaveNoticeText", "", 40.0f);
    text_->gameObject().GetComponent<engine::gui::RectTransform>()->Stretch(24.0f);
    text_->color = {1.0f, 0.93f, 0.8f, 1.0f};
    if (canvas_) canvas_->SetEnabled(false);
}

void SaveNoticeBanner::OnEnable() {
    // The hook holds a bare pointer to this component, so OnDisable has to clear it before the
    // component goes away.
    engine::SetSaveNoticeHook([this](const engine::SaveNotice& notice) { Hear(notice); });
}

void SaveNoticeBanner::OnDisable() { engine::SetSaveNoticeHook(nullptr); }

void SaveNoticeBanner::Hear(const engine::SaveNotice& notice) {
    if (!notice.failed) {
        // A file that is not in the set erases nothing and leaves the banner alone. With A and B
        // failing, A's success keeps the banner up and B's takes it down.
        if (files_.erase(std::string(notice.file)) && files_.empty()) Hide();
        return;
    }
    files_.insert(std::string(notice.file));
    message_ = MessageFor(notice.reason);
    if (text_) text_->SetText(message_);
    // A further failure while the banner is up replaces the text and starts the full time again.
    secondsLeft_ = kSecondsShown;
    ++timesShown_;
    if (canvas_) canvas_->SetEnabled(true);
}

void SaveNoticeBanner::Update() {
    if (!Shown()) return;
    secondsLeft_ -= engine::Time::UnscaledDeltaTime();
    if (secondsLeft_ <= 0.0f) Hide();
}

bool SaveNoticeBanner::Shown() const { return canvas_ && canvas_->Enabled(); }

void SaveNoticeBanner::Hide() {
    // A file left over from a showing that timed out would otherwise keep the next banner up after
    // that banner's own files had saved.
    files_.clear();
    secondsLeft_ = 0.0f;
    if (canvas_) canvas_->SetEnabled(false);
}

SaveNoticeBanner& AddSaveNoticeBanner(engine::Scene& scene) {
    engine::gui::Canvas& canvas = engine::gui::CreateCanvas(scene, "SaveNotice", SaveNoticeBanner::kSortOrder);
    return canvas.gameObject().AddComponent<SaveNoticeBanner>();
}

}  // namespace pellimo::app
