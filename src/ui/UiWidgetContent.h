// UiWidgetContent: the animated widgets' and catch counters' assets, read from the content folder:
//   ui/SlidingNumberConfig.json          animationTime, delayAfterAnimationEnd, delayBeforeAnimation
//   ui/PellimoCounterSpawnerConfig.json  resetTime, delayBetweenCounters, humanCollectedEffectLength,
//                                        countEffectMaxAmount, pellimoCounterTemplate
// and the layouts of the widgets and reward screens (WidgetScreens.h): the counter template,
// FadeScreen, SettingsScreen, GiftPreviewScreen and GetRewardScreen under ui/layouts.
// A missing asset file keeps the asset's defaults. Faults name file, field and value: beyond
// malformed values, a negative time or delay, an effect length <= 0 (labels would never leave the
// queue), a pool of no labels, a template that names no layout, and a layout's faults (a missing
// picture, font or controller among them).
#pragma once

#include <filesystem>

#include "game/content/ContentError.h"
#include "ui/PellimoCounterSpawnerConfig.h"
#include "ui/SlidingNumberConfig.h"

namespace pellimo {

struct UiWidgetContent {
    SlidingNumberConfig slidingNumber;
    PellimoCounterSpawnerConfig counterSpawner;
};

UiWidgetContent ReadUiWidgetContent(const std::filesystem::path& dir, ContentErrors& errors);

}  // namespace pellimo
