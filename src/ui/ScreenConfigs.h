// The screens' configuration assets, read from the content folder's "ui" folder:
//   ui/UiConfig.json                     delayBeforeBonusLevelScreenShow, delayBeforeGameScreenShow
//   ui/GameScreenControllerConfig.json   waveLabelVisibleTime, firstWave, secondWave,
//                                        bonusLevelTimeOut, lightningValue [[time, value], ...]
//   ui/LevelCompleteScreenConfig.json    continueButtonShowDelay
// and every screen layout under ui/layouts. A missing file keeps the asset's defaults. Faults name
// file, field and value: beyond malformed values, a negative delay, a flash curve with no key or
// its last key at time 0 (it would never show), keys out of time order, and a layout naming a
// missing picture or font.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "game/UiConfig.h"
#include "game/content/ContentError.h"
#include "ui/UiCurve.h"
#include "ui/UiLayout.h"

namespace pellimo {

struct GameScreenControllerConfig {
    float waveLabelVisibleTime = 2.0f;  // [s] not read by the screen
    // Banner pictures: written inside the ui folder, held as paths from the working folder.
    std::string firstWave = "art/BannerWave1.png";
    std::string secondWave = "art/BannerWave2.png";
    float bonusLevelTimeOut = 5.0f;  // [s] at or below this the timer hurries
    // Opacity of the crash flash over its progress; the last key's time is its length [s].
    UiCurve lightningValue{{{0.0f, 0.0f}, {0.1f, 0.95f}, {0.5f, 0.3f}, {1.0f, 0.0f}}};
};

struct LevelCompleteScreenConfig {
    float continueButtonShowDelay = 2.0f;  // [s, real time]
};

// The screens the UI controller builds, by layout name.
inline constexpr const char* kScreenLayouts[] = {
    "StartGameScreen", "DragToStartPanel", "GameScreen",       "LevelCompleteScreen",
    "LevelFailedScreen", "BonusLevelStartScreen", "BonusLevelEndScreen",
};

struct UiScreensContent {
    UiConfig ui;
    GameScreenControllerConfig gameScreen;
    LevelCompleteScreenConfig levelComplete;
    std::map<std::string, UiLayoutFile> layouts;
};

UiScreensContent ReadUiScreensContent(const std::filesystem::path& contentDir,
                                      ContentErrors& errors);

}  // namespace pellimo
