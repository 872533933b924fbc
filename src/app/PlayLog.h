// PlayLog: what a run played, level by level, for the report of a bot run (--levels): each level
// left with its waves' attempts and their results, humans caught and escaped, coins from gold
// humans and coins credited, whether the bonus was claimed with an advertisement, the gifts
// shown and the hourly bonus button as its start screen showed it; and when play is stuck (a
// screen that offers nothing for a minute of real time). It listens to the level controller and
// the interface's events before the game controller does, so it sees each change as it comes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/GameController.h"
#include "game/LevelController.h"

namespace pellimo {
class UiController;
}

namespace pellimo::app {


struct AttemptRecord {
    int32_t wave = 1;    // from 1
    std::string result;  // "next_wave", "failed" or "crashed"
    int64_t frames = 0;
};

struct GiftLine {
    std::string source;  // "sevenDays", "hourly", "giftBar"
    std::string kind;    // "Coins", "HumanSkin", "LadleSkin", "LadleShape"
    std::string value;   // the amount, or the item's member name
    bool numeric = false;
};

// What the process holds as a level's first wave appears: resident memory and the live engine
// objects, for the soak runs (a count that grows between plays of the same level is a leak).
struct LiveCounts {
    double rssMb = 0.0;  // resident pages x page size, in MiB
    double heapMb = 0.0, heapHeldMb = 0.0;  // the C heap handed out, and held from the system [MiB]
    int64_t objects = 0, bodies = 0, agents = 0, routines = 0, callbacks = 0;
};

struct LevelRecord {
    int32_t number = 1;  // as shown (index + 1)
    int32_t levelId = 0;
    bool bonus = false;
    std::string outcome;  // "complete", "bonus_end" or "skipped"
    std::vector<AttemptRecord> attempts;
    int32_t caught = 0, escaped = 0, goldCoins = 0, coinsCredited = 0;
    bool claimed = false;
    std::vector<GiftLine> gifts;
    std::optional<bool> hourlyActive;  // the hourly button at the level's start screen
    std::string hourlyLabel;
    int64_t frames = 0;
    std::optional<LiveCounts> live;  // taken on the first frame after the first wave's start
};

// The live counts now, of the current runtime.
LiveCounts TakeLiveCounts();

class PlayLog : public engine::Component {
  public:
    // Listens from now on; call before the game controller starts.
    void Connect(LevelController& levels, GameController& game, UiController& screens);

    void Update() override;

    const std::vector<LevelRecord>& LevelsLeft() const { return left_; }
    // The level being played, as far as it went (its attempts so far), when there is one.
    std::optional<LevelRecord> InPlay() const {
        return begun_ ? std::optional<LevelRecord>(current_) : std::nullopt;
    }
    // What is stuck, named ("LevelFailed offered nothing for 60 s"), or empty.
    const std::string& Stuck() const { return stuck_; }
    const GameController* Game() const { return game_.Get(); }

    // [s] of real time a screen may offer nothing before play counts as stuck.
    static constexpr double kStuckSeconds = 60.0;

  private:
    void BeginLevel();
    void CloseAttempt(const char* result);
    void CountWave();
    void LeaveLevel();

    engine::Ref<LevelController> levels_;
    engine::Ref<GameController> game_;
    engine::Ref<UiController> screens_;
    std::vector<LevelRecord> left_;
    LevelRecord current_;
    bool begun_ = false;
    int32_t currentIndex_ = -1;
    int64_t frame_ = 0;
    int64_t levelStartFrame_ = 0;
    std::optional<AttemptRecord> attempt_;
    int64_t attemptStartFrame_ = 0;
    bool waveCounted_ = true;
    bool liveDue_ = false;
    bool sawComplete_ = false;
    int32_t coinsAtStart_ = 0;
    int32_t levelCoinsAtStart_ = 0;
    int32_t levelCoinsSeen_ = 0;
    size_t giftsAtStart_ = 0;
    // Stuck: the screen shown and for how long [s] of real time nothing changed.
    std::optional<UiState> screenShown_;
    double sameScreenSeconds_ = 0.0;
    std::string stuck_;
};

}  // namespace pellimo::app
