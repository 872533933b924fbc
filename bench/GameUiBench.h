// The game's interface for the benchmarks, built as the game builds it: BuildGameUi, then
// AddWidgetScreens (the catch counters, the coin fly-ins), from the shipped content, into the
// active scene of a runtime (its own animation system when the runtime has none yet), with the
// pointer dispatch the screens need and the hourly button's storage in a temporary folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/render/UiDrawList.h"
#include "storage/PlayerProgressRepository.h"
#include "ui/GameUi.h"
#include "ui/UiController.h"
#include "ui/WidgetScreens.h"

namespace bench {

class GameUiBench {
public:
    GameUiBench(engine::Runtime& runtime, const std::string& dataFolder)
        : content_(std::filesystem::path(PELLIMO_SOURCE_DIR) / "content"),
          progress_(DataFolder(dataFolder)),
          events(&runtime) {
        pellimo::UiController::ResetForTests();
        if (!engine::AnimationSystem::Current()) animation_.emplace(runtime);
        pellimo::ContentErrors errors;
        const pellimo::GameUiContent uiContent = pellimo::ReadGameUiContent(content_, pellimo::GiftConfig{}, errors);
        pellimo::GameUiPorts ports;
        ports.storage = &progress_;
        ui = pellimo::BuildGameUi(runtime.ActiveScene(), uiContent, content_, ports);
        pellimo::AddWidgetScreens(ui, uiContent, content_, nullptr);
        runtime.Frame(1.0 / 60.0);
    }

    pellimo::UiController& Controller() { return *ui.controller; }
    // The frame's draw list of every shown canvas, as the renderer gathers it.
    static void Draw(engine::UiDrawList& list) {
        list.Clear();
        for (engine::gui::Canvas* canvas : engine::gui::Canvas::ShownCanvases()) canvas->DrawUi(list);
    }

private:
    static std::filesystem::path DataFolder(const std::string& name) {
        const auto path = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path);
        return path;
    }

    std::filesystem::path content_;
    pellimo::PlayerProgressRepository progress_;
    std::optional<engine::AnimationSystem> animation_;

public:
    engine::gui::EventSystem events;
    pellimo::GameUi ui;
};

}  // namespace bench
