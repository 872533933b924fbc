// UiWidgetContent: the animated widgets' and catch counters' assets, read from the content folder:
//   ui/SlidingNumberConfig.json          animationTime, delayAfterAnimationEnd, delayBeforeAnimation
//   ui/PellimoCounterSpawnerConfig.json  resetTime, delayBetweenCounters, humanCollectedEffectLength,
//                                        countEffectMaxAmount, pellimoCounterTemplate
// A missing file keeps the asset's defaults. Faults name file, field and value: beyond malformed
// values, a negative time or delay, an effect length <= 0 (labels would never leave the queue), a
// pool of no labels, and a template that names no file.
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
