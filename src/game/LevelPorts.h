// The narrow faces through which the level controller meets the rest of the game: the humans of
// a wave and their manager, exits, the ladle, sounds, analytics and the background picture.
// Each is implemented by its own subsystem; the level controller holds them as plain pointers
// set by the scene assembly (null = that subsystem is not in the scene, the call is skipped).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/Currency.h"
#include "storage/HumanSkin.h"
#include "storage/LadleShape.h"
#include "storage/LadleSkin.h"

namespace pellimo {

class WaveController;

// One human of a wave, as the level controller sees it (the human controller implements it).
class IWaveHuman {
  public:
    virtual ~IWaveHuman() = default;
    virtual engine::GameObject& HumanObject() const = 0;
    virtual Currency HumanCurrency() const = 0;
};

// Puts a wave's humans on the field and takes them off again.
class IHumanManager {
  public:
    virtual ~IHumanManager() = default;
    // The humans of a freshly built wave: for an optimised wave those created from its layout
    // groups (gold from the group named "GoldHumansParent"), otherwise the active humans the
    // wave already holds.
    virtual std::vector<IWaveHuman*> SpawnWaveHumans(WaveController& wave) = 0;
    // Removes a human's object from the field.
    virtual void DestroyHuman(engine::GameObject& human) = 0;
};

// An exit or target that plays an effect where a human vanished into it.
class IHumanExit {
  public:
    virtual ~IHumanExit() = default;
    virtual void PlayHumanDestructionEffect(const engine::Vector3& position) = 0;
};

class ILevelLadle {
  public:
    virtual ~ILevelLadle() = default;
    // Back to the start pose of the level (its extra placement when it has one).
    virtual void ResetLadle() = 0;
    // The ladle's size for the level now current.
    virtual void ChangeScale() = 0;
};

class ILevelSound {
  public:
    virtual ~ILevelSound() = default;
    virtual void PlayHumanReachExit() = 0;
};

// The analytics events the level flow logs; level = index + 1, levelId = the designer's id.
class ILevelAnalytics {
  public:
    virtual ~ILevelAnalytics() = default;
    virtual void LogWaveSpawned(int32_t wave, HumanSkin humanSkin, LadleSkin ladleSkin,
                                LadleShape ladleShape, int32_t level, int32_t levelId) = 0;
    virtual void LogLevelFailedScreenOpen(int32_t coins, int32_t level, int32_t humansRemoved,
                                          int32_t wave, int32_t levelId) = 0;
    virtual void LogLevelCompleteScreenOpen(int32_t levelCoins, int32_t totalCoins, int32_t level,
                                            int32_t levelId) = 0;
};

// The UI image behind the field.
class ILevelBackground {
  public:
    virtual ~ILevelBackground() = default;
    // The whole of the picture at this content path (empty: the level has none).
    virtual void ShowBackground(const std::string& texturePath) = 0;
};

}  // namespace pellimo
