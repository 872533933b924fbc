// The one notice of a failed save: a small banner at the top of the screen, on a canvas of its
// own above the interface, saying the progress could not be saved and why, and that play goes on.
// The data folder reports each failing file once until it saves again (and the data folder once
// when none of its files can be made); each report shows the banner for a few seconds of real time
// (it counts on while the game is paused), and once every file it named has saved again the
// banner goes at once. It never takes the pointer.
#pragma once

#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
struct SaveNotice;
namespace gui {
class Canvas;
class Text;
}  // namespace gui
}  // namespace engine

namespace pellimo::app {

class SaveNoticeBanner : public engine::Component {
public:
    static constexpr float kSecondsShown = 6.0f;
    static constexpr int kSortOrder = 1000;  // above every screen of the interface

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool Shown() const;
    const std::string& Message() const { return message_; }
    // How many times a failure put the banner up (for tests and the report).
    int TimesShown() const { return timesShown_; }

    // The banner's text for a failed save's reason ("No space left on device").
    static std::string MessageFor(std::string_view reason);

private:
    void Hear(const engine::SaveNotice& notice);
    void Hide();

    engine::gui::Canvas* canvas_ = nullptr;
    engine::gui::Text* text_ = nullptr;
    std::set<std::string> files_;  // the failing files the banner is up for
    std::string message_;
    float secondsLeft_ = 0.0f;
    int timesShown_ = 0;
};

// The "SaveNotice" object: the banner's canvas, hidden until a save fails.
SaveNoticeBanner& AddSaveNoticeBanner(engine::Scene& scene);

}  // namespace pellimo::app
