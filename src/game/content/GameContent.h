// GameContent: the configuration assets the game plays from, read from a content folder.
//
// The folder holds, one JSON object per asset, with the assets' own field names:
//   LevelManagerConfig.json        the level list (file references into levels/)
//   GiftConfig.json                gift and coin reward numbers
//   coin_bonus/DefaultCoinBonus.json   the coin bonus of levels that name none
//   levels/*.json                  one Level each (wave references into waves/)
//   waves/*.json                   one wave each: successCount, humans (with patrolPath),
//                                  humanParents, exits, targets, obstacles, destroyerZones,
//                                  borders (the humans' assets they name: humans/FieldContent.h)
//   coin_bonus/*.json              CoinBonusConfig assets levels may name
// References are paths relative to the folder ("levels/Level01.json"). A missing field takes the
// asset's default; a malformed value, an unknown field name, a broken reference, or content the
// game cannot play (see ReadContent) is a ContentError naming file, field path and value.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/FileSystem.h"
#include "game/CoinBonusConfig.h"
#include "game/GiftConfig.h"
#include "game/LevelManagerConfig.h"
#include "game/content/ContentError.h"

namespace pellimo {

struct GameContent {
    std::shared_ptr<LevelManagerConfig> levelManager;  // getLevel may bake the replay order
    std::shared_ptr<const GiftConfig> giftConfig;
    std::shared_ptr<const CoinBonusConfig> defaultCoinBonus;
};

struct ContentReport {
    GameContent content;   // filled as far as the files allowed; play it only when ok()
    ContentErrors errors;  // in the order found: the assets, then what cannot be played
    ContentErrors warnings;  // what plays but looks unintended (a levelId off its position)
    int filesRead = 0;
    bool ok() const { return errors.empty(); }
};

// Reads every asset the level list reaches and every JSON file under levels/, waves/ and
// coin_bonus/ (so a broken file nothing names yet is found too), then checks that the game can
// play it: at least one level, more levels than skipFirstLevels, skipFirstLevels >= 0, a
// replay pool for every replayed position, levelsAmountToGetGift >= 1, a finite multiplier
// >= 0, hourlyGiftTimeout >= 0, minCoinBonus <= maxCoinBonus, levels with waves and
// non-negative times, waves with humans, 1 <= successCount <= humans, exits, targets and
// waypoints inside the wave's borders (the default ones when it has none), obstacles and
// destroyer zones with every axis of their size above 0, exits in every wave of a level whose
// humans run to exits, and an exit or a target in every wave of a level whose humans run
// randomly. A missing or empty folder is an error too. Files are read through `fs` (the disk by
// default).
ContentReport ReadContent(const std::filesystem::path& dir,
                          engine::FileSystem& fs = engine::RealFileSystem());

// ReadContent, throwing ContentLoadError with every fault when there is any.
GameContent LoadContent(const std::filesystem::path& dir,
                        engine::FileSystem& fs = engine::RealFileSystem());

}  // namespace pellimo
