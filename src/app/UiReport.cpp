/*
 * Records what the interface raises during a run and turns it, together with the present state of
 * its screens, into one JSON object. Listen hooks the log onto the controller's events, whose
 * handlers call Add with the event's name, while the two banner methods note a request and forward
 * it. UiReportJson lays out the interface, walks each layout's objects from the root down and then
 * copies the log's entries. Listen has to run before the first event worth reporting, since
 * nothing raised earlier is recovered.
 */
#include "app/UiReport.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Selectable.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "game/UiStateJson.h"
#include "services/AdsController.h"

namespace pellimo::app {

// The request is noted before the lookup, so the report tells what the interface asked for even
// when no ads controller is found.
void UiEventLog::ShowBannerAd() {
    banner_ = "show";
    if (AdsController* ads = engine::Runtime::Current().FindObjectOfType<AdsController>()) ads->ShowBannerAd();
}

// Overwrites the earlier request: a show followed by a hide is reported as "hide" alone.
void UiEventLog::HideBannerAd() {
    banner_ = "hide";
    if (AdsController* ads = engine::Runtime::Current().FindObjectOfType<AdsController>()) ads->HideBannerAd();
}
namespace {

using nlohmann::ordered_json;

// The controller a layout's screen is driven by.
const char* ControllerOf(const std::string& layout) {
    // Each layout added here needs a controller name of its own: UiReportJson uses the result as a
    // key, and a second layout with the same key would replace the first.
    static const std::map<std::string, const char*> names = {
        {"StartGameScreen", "StartGameScreenController"},
        {"DragToStartPanel", "DragToStartPanelController"},
        {"GameScreen", "GameScreenController"},
        {"LevelCompleteScreen", "LevelCompleteScreenController"},
        {"LevelFailedScreen", "LevelFailedScreenController"},
        {"BonusLevelStartScreen", "BonusLevelStartScreenController"},
        {"BonusLevelEndScreen", "BonusLevelEndScreenController"},
    };
    auto it = names.find(layout);
    return it == names.end() ? "UiController" : it->second;
}

// Each parameter becomes a key under its own name, read with the getter of its type. An animator
// without a controller gives an empty object, with no "state" either.
ordered_json Animator(const engine::Animator& a) {
    ordered_json out = ordered_json::object();
    if (!a.Controller()) return out;
    for (const engine::AnimatorParameter& p : a.Controller()->Parameters()) {
        switch (p.type) {
            case engine::AnimatorParameterType::FLOAT:
                out[p.name] = a.GetFloat(p.name);
                break;
            case engine::AnimatorParameterType::INT:
                out[p.name] = a.GetInteger(p.name);
                break;
            case engine::AnimatorParameterType::BOOL:
                out[p.name] = a.GetBool(p.name);
                break;
            case engine::AnimatorParameterType::TRIGGER:
                out[p.name] = a.IsTriggerSet(p.name);
                break;
        }
    }
    // Written after the parameters, so a parameter that is itself called "state" gives way to the
    // current state's name.
    out["state"] = a.CurrentStateName();
    return out;
}

// A missing key means that the object lacks the component, not that the value is zero or empty.
ordered_json Element(const engine::GameObject& o) {
    ordered_json e;
    e["active"] = o.ActiveInHierarchy();
    if (const auto* r = o.GetComponent<engine::gui::RectTransform>()) {
        const engine::Rect& s = r->ScreenRect();
        e["rect"] = {s.x, s.y, s.width, s.height};
        e["anchoredPosition"] = {r->anchoredPosition.x, r->anchoredPosition.y};
    }
    if (const auto* t = o.GetComponent<engine::gui::Text>()) {
        e["text"] = t->GetText();
        e["fontSize"] = t->fontSize;
    }
    if (const auto* sel = o.GetComponent<engine::gui::Selectable>()) e["interactable"] = sel->IsInteractable();
    if (const auto* sl = o.GetComponent<engine::gui::Slider>()) {
        e["value"] = sl->Value();
        e["maxValue"] = sl->MaxValue();
    }
    if (const auto* a = o.GetComponent<engine::Animator>()) e["animator"] = Animator(*a);
    return e;
}

// Depth first, a parent before its children, into one flat object. The key is the object's name
// alone, so when two objects of a screen share a name the one visited later keeps the entry.
void Walk(const engine::GameObject& o, ordered_json& out) {
    out[o.Name()] = Element(o);
    for (const engine::Transform* child : o.transform.Children()) Walk(child->gameObject(), out);
}

}  // namespace

// Makes room before it appends, so the log never holds more than kKept: the 4097th event drops the
// first and leaves 4096 entries and dropped_ at 1. Only the pointer to the name is stored, so the
// name must outlive the log, as a literal does.
void UiEventLog::Add(const char* name, std::optional<int32_t> payload) {
    if (entries_.size() >= kKept) {
        entries_.pop_front();
        ++dropped_;
    }
    entries_.push_back({engine::Time::FrameCount(), name, payload});
}

void UiEventLog::Listen(UiController& ui) {
    UiEvents& e = ui.events;
    // Events without a payload go through this table; a new one needs a row here to reach the
    // report.
    const std::pair<engine::Event<>*, const char*> plain[] = {
        {&e.OnDrag, "OnDrag"},
        {&e.OnDragToStartShow, "OnDragToStartShow"},
        {&e.OnCompleteScreenClaimBonusClick, "OnCompleteScreenClaimBonusClick"},
        {&e.OnCompleteScreenContinueButtonClick, "OnCompleteScreenContinueButtonClick"},
        {&e.OnLevelFailedScreenRestartButtonClick, "OnLevelFailedScreenRestartButtonClick"},
        {&e.OnLevelFailedScreenContinueButtonClick, "OnLevelFailedScreenContinueButtonClick"},
        {&e.OnBonusLevelEndScreenNextLevelButtonClick, "OnBonusLevelEndScreenNextLevelButtonClick"},
        {&e.OnBonusLevelEndScreenContinueButtonClick, "OnBonusLevelEndScreenContinueButtonClick"},
        {&e.OnGameScreenSkipLevelButtonClick, "OnGameScreenSkipLevelButtonClick"},
        {&e.OnAdsButtonClick, "OnAdsButtonClick"},
        {&e.OnSettingsButtonClick, "OnSettingsButtonClick"},
        {&e.OnShopButtonClick, "OnShopButtonClick"},
        {&e.OnCoinsSlidingAnimationEnd, "OnCoinsSlidingAnimationEnd"},
        {&e.OnShopOpenButtonClick, "OnShopOpenButtonClick"},
        {&e.OnGiftPreviewScreenOpenGiftButtonClick, "OnGiftPreviewScreenOpenGiftButtonClick"},
        {&e.OnGiftPreviewScreenContinueButtonClick, "OnGiftPreviewScreenContinueButtonClick"},
        {&e.OnGetRewardScreenTouch, "OnGetRewardScreenTouch"},
        {&e.OnCoinsOnWinScreenCharged, "OnCoinsOnWinScreenCharged"},
        {&e.OnFadeOut, "OnFadeOut"},
        {&e.OnFadeIn, "OnFadeIn"},
    };
    // The init-capture copies the name's pointer into the handler, which runs long after the
    // loop's binding is gone.
    for (const auto& [event, name] : plain) event->Add(*this, [this, name = name] { Add(name); });
    // This event carries an int32_t, so it does not fit the table's type and has its own handler,
    // which keeps the value as the payload.
    e.OnCompleteScreenGiftProgressAnimationEnd.Add(
        *this, [this](int32_t v) { Add("OnCompleteScreenGiftProgressAnimationEnd", v); });
}

// Without a log the report keeps its shape: "events" is an empty array and "banner" is "none".
ordered_json UiReportJson(const UiController& ui, const UiEventLog* log) {
    engine::gui::EventSystem::LayoutAll();  // rectangles of the last frame's layout
    ordered_json out;
    ordered_json screens = ordered_json::object();
    for (const auto& [layout, objects] : ui.layouts) {
        ordered_json elements = ordered_json::object();
        Walk(objects.Root(), elements);
        screens[ControllerOf(layout)] = std::move(elements);
    }
    out["screens"] = std::move(screens);
    // The report writes no null of its own: no state yet is "none".
    out["state"] = ui.LastState() ? ordered_json::parse(ToJson(*ui.LastState()).dump()) : ordered_json("none");
    out["counters"] = ui.CountersLaunched();
    ordered_json events = ordered_json::array();
    if (log) {
        for (const UiEventLog::Entry& e : log->Entries()) {
            ordered_json entry{{"frame", e.frame}, {"name", e.name}};
            // The key is left out for events that carry nothing, so a payload of 0 stays distinct
            // from no payload.
            if (e.payload) entry["payload"] = *e.payload;
            events.push_back(std::move(entry));
        }
    }
    out["events"] = std::move(events);
    // Present only when entries were let go: 5000 events heard give 4096 in "events" and 904 here.
    if (log && log->Dropped() > 0) out["eventsDropped"] = log->Dropped();
    out["banner"] = log ? log->Banner() : "none";
    return out;
}

}  // namespace pellimo::app
