// The interface's part of a headless run's report ("ui"): every screen element's state by its
// controller and name, the events the UI controller raised (frame, name, payload), the catch
// counters asked for and the last banner request.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "ui/UiController.h"

namespace pellimo::app {

// Hears the UI controller's events and the banner requests for the report, and passes the
// requests on to the run's advertisements (the ads controller, when there is one). It keeps the
// last kKept events and counts the older ones it let go: a bot run of thousands of levels hears
// some sixty events a level, which would otherwise pile up for the whole run.
class UiEventLog : public engine::Component, public IBannerAds {
  public:
    struct Entry {
        int64_t frame;
        const char* name;  // the event's name, a literal of Listen
        std::optional<int32_t> payload;
    };
    static constexpr size_t kKept = 4096;

    // Subscribes to every event of `ui`.
    void Listen(UiController& ui);
    void ShowBannerAd() override;
    void HideBannerAd() override;

    const std::deque<Entry>& Entries() const { return entries_; }
    int64_t Dropped() const { return dropped_; }  // the events older than the ones kept
    const std::string& Banner() const { return banner_; }

  private:
    void Add(const char* name, std::optional<int32_t> payload = std::nullopt);
    std::deque<Entry> entries_;
    int64_t dropped_ = 0;
    std::string banner_ = "none";
};

// screens.<Controller>.<element>: active, rect [x, y, w, h] in screen pixels, anchoredPosition,
// and as the element has them text, fontSize, interactable, value, maxValue, animator (its
// parameters); state (the last UiState, JSON form); counters; events; banner.
nlohmann::ordered_json UiReportJson(const UiController& ui, const UiEventLog* log);

}  // namespace pellimo::app
