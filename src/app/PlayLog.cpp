// The level-by-level record of a run.
#include "app/PlayLog.h"

#include "app/ScreenView.h"
#include "ui/UiController.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/ProcessMemory.h"
#include "humans/HumanCensus.h"
#include "storage/EnumNames.h"

namespace pellimo::app {
namespace {

// Turns the events of the level controller and the interface into one LevelRecord per level left.
// A level state change opens a level and an attempt, a requested state closes the attempt with its
// result, and the interface's fade-out closes the level and moves its record to left_. Update runs
// beside them each frame, counting frames, sampling what events do not tell and watching for a
// stuck screen. Connect has to come first, since the handlers and Update work through the
// references it sets.
GiftLine LineOf(const GiftRecord& r) {
    GiftLine line;
    line.source = r.source;
    if (const auto* c = r.gift.As<Gift::Coins>()) {
        line.kind = "Coins";
        line.value = std::to_string(c->amount);
        line.numeric = true;
    } else if (const auto* h = r.gift.As<Gift::HumanSkin>()) {
        line.kind = "HumanSkin";
        line.value = std::string(NameOf(h->humanSkin));
    } else if (const auto* l = r.gift.As<Gift::LadleSkin>()) {
        line.kind = "LadleSkin";
        line.value = std::string(NameOf(l->ladleSkin));
    } else if (const auto* s = r.gift.As<Gift::LadleShape>()) {
        line.kind = "LadleShape";
        line.value = std::string(NameOf(s->ladleShape));
    }
    return line;
}

}  // namespace

// Each subsystem is asked only if there is a current one; otherwise its count stays 0, so this can
// be called without a running scene.
LiveCounts TakeLiveCounts() {
    LiveCounts c;
    // Bytes to MiB: 52,428,800 bytes give 50.0.
    c.rssMb = static_cast<double>(engine::ResidentBytes()) / (1024.0 * 1024.0);
    const engine::HeapBytes heap = engine::HeapNow();
    c.heapMb = static_cast<double>(heap.inUse) / (1024.0 * 1024.0);
    c.heapHeldMb = static_cast<double>(heap.held) / (1024.0 * 1024.0);
    c.callbacks = engine::LiveEventCallbacks();
    if (engine::Runtime::HasCurrent()) {
        engine::Runtime& runtime = engine::Runtime::Current();
        c.objects = static_cast<int64_t>(runtime.ObjectCount());
        c.routines = static_cast<int64_t>(runtime.Routines().ActiveCount());
    }
    if (const engine::PhysicsWorld* world = engine::PhysicsWorld::Current()) c.bodies = world->BodyCount();
    if (const engine::NavigationSystem* nav = engine::NavigationSystem::Current())
        c.agents = static_cast<int64_t>(nav->AgentCount());
    return c;
}

void PlayLog::Connect(LevelController& levels, GameController& game, UiController& screens) {
    levels_ = &levels;
    game_ = &game;
    screens_ = &screens;
    // Taken here rather than at the first level's start, so the first record's coins are measured
    // from the launch, like its gifts.
    coinsAtStart_ = levels.TotalCoinsCount();
    levels.OnLevelStateChange.Add(*this, [this](LevelState) {
        LevelController* l = levels_.Get();
        if (!l) return;
        // A new wave or a retry of the same level keeps the open record and only starts a new
        // attempt. After LeaveLevel begun_ is false, so playing the same index again still gets a
        // record of its own.
        if (!begun_ || l->CurrentLevelId() != currentIndex_) BeginLevel();
        // Wave ids count from 0 and the report from 1, so wave id 2 is logged as wave 3. The
        // result stays empty until CloseAttempt.
        attempt_ = AttemptRecord{l->CurrentWaveId() + 1, "", 0};
        attemptStartFrame_ = frame_;
        waveCounted_ = false;
    });
    levels.OnRequestChangeLevelState.Add(*this, [this](LevelState state) {
        LevelController* l = levels_.Get();
        // CloseAttempt dereferences attempt_, so this check is what makes the calls below valid.
        if (!l || !attempt_) return;
        // Only a wave's own outcome closes its attempt (a restart or the next level asked for
        // from a screen comes when none is open).
        if (state.uiState && state.uiState->Is<UiState::LevelFailed>()) {
            CloseAttempt(l->IsLadleCrashed() ? "crashed" : "failed");
        } else {
            // The last wave of a completed level is also logged as "next_wave"; that the level was
            // completed is kept in sawComplete_ for the outcome.
            if (state.uiState && state.uiState->Is<UiState::LevelComplete>()) sawComplete_ = true;
            CloseAttempt("next_wave");
        }
    });
    screens.events.OnFadeOut.Add(*this, [this] { LeaveLevel(); });
}

// Resets everything counted per level. The caller has already checked that the level controller
// exists.
void PlayLog::BeginLevel() {
    LevelController* l = levels_.Get();
    const GameController* g = game_.Get();
    begun_ = true;
    currentIndex_ = l->CurrentLevelId();
    current_ = LevelRecord{};
    current_.number = currentIndex_ + 1;
    current_.levelId = l->CurrentLevel().levelId;
    current_.bonus = l->IsBonusLevel();
    levelStartFrame_ = frame_;
    // The live counts wait for the next Update instead of being taken inside the event.
    liveDue_ = true;
    sawComplete_ = false;
    levelCoinsAtStart_ = levelCoinsSeen_ = l->CurrentLevelCoinsCount();
    // The first level's record keeps the gifts of the launch (the seven-days gift).
    if (!left_.empty()) {
        giftsAtStart_ = g ? g->GiftsShown().size() : 0;
        coinsAtStart_ = l->TotalCoinsCount();
    }
}

// Adds the wave's humans to the level's totals at most once, although both CloseAttempt and
// LeaveLevel call it. Failed attempts count too: a wave failed with 3 caught and then passed with
// 8 adds 11. waveCounted_ starts true, so nothing is counted before the first wave.
void PlayLog::CountWave() {
    if (waveCounted_) return;
    waveCounted_ = true;
    if (LevelController* l = levels_.Get()) {
        const HumanCensus census = TakeHumanCensus(*l);
        current_.caught += census.caught;
        current_.escaped += census.escaped;
    }
}

void PlayLog::CloseAttempt(const char* result) {
    // The census reads the humans as they are now, so it is taken while the wave that just ended
    // is still the current one.
    CountWave();
    attempt_->result = result;
    attempt_->frames = frame_ - attemptStartFrame_;
    current_.attempts.push_back(*attempt_);
    attempt_.reset();
}

void PlayLog::LeaveLevel() {
    LevelController* l = levels_.Get();
    const GameController* g = game_.Get();
    // A fade-out with no level open is ignored, so a second one cannot log the same level twice.
    if (!l || !begun_) return;
    // A wave cut short (a skip, a bonus level's time) has no result of its own.
    CountWave();
    attempt_.reset();
    // The bonus flag wins over completion: a bonus level is "bonus_end" even if sawComplete_ is
    // set.
    current_.outcome = current_.bonus ? "bonus_end" : sawComplete_ ? "complete" : "skipped";
    int32_t giftCoins = 0;
    if (g) {
        const auto& shown = g->GiftsShown();
        // Only gifts shown since giftsAtStart_ belong to this level; the mark then moves to the
        // end of the list so the next level does not repeat them.
        for (size_t i = giftsAtStart_; i < shown.size(); ++i) {
            current_.gifts.push_back(LineOf(shown[i]));
            if (const auto* c = shown[i].gift.As<Gift::Coins>()) giftCoins += c->amount;
        }
        giftsAtStart_ = shown.size();
    }
    current_.goldCoins = levelCoinsSeen_ - levelCoinsAtStart_;
    // Gift coins are listed as gifts, so they are taken out here: a total going from 100 to 180
    // with a 50-coin gift leaves 30 credited.
    current_.coinsCredited = l->TotalCoinsCount() - coinsAtStart_ - giftCoins;
    current_.frames = frame_ - levelStartFrame_;
    left_.push_back(current_);
    begun_ = false;
    coinsAtStart_ = l->TotalCoinsCount();
}

void PlayLog::Update() {
    ++frame_;
    LevelController* l = levels_.Get();
    const UiController* screens = screens_.Get();
    if (!l || !screens) return;
    // Keeps the highest count seen, so a level counter that has gone back down before the fade-out
    // does not lower goldCoins.
    if (begun_) levelCoinsSeen_ = std::max(levelCoinsSeen_, l->CurrentLevelCoinsCount());
    if (begun_ && liveDue_) {
        liveDue_ = false;
        current_.live = TakeLiveCounts();
    }
    const std::optional<UiState>& shown = screens->LastState();
    if (begun_ && shown) {
        if (const auto* lc = shown->As<UiState::LevelComplete>();
            lc && std::holds_alternative<LevelCompleteState::LevelBonusClaim>(lc->state.value))
            current_.claimed = true;
        // Tests whether a value is stored, not whether it is true: a button seen as inactive is
        // also final, and later start screens do not overwrite it.
        if (shown->Is<UiState::GameStart>() && !current_.hourlyActive) {
            const ScreenSnapshot snap = LookAtTheScreens(*screens);
            current_.hourlyActive = snap.hourlyActive;
            current_.hourlyLabel = snap.hourlyLabel;
        }
    }
    // Stuck: a screen other than play that stays the same, offering nothing that works.
    const bool playing =
        shown && (shown->Is<UiState::CommonLevel>() || shown->Is<UiState::BonusLevel>() ||
                  shown->Is<UiState::GameStart>() || shown->Is<UiState::BonusLevelStart>());
    // A new screen, play or a covering fade restarts the clock, so only one unbroken stretch on
    // the same screen counts.
    if (shown != screenShown_ || playing || FadeCovers(*screens)) {
        screenShown_ = shown;
        // Unscaled time is summed, so a game paused by its time scale still runs towards the
        // limit. Only the first stuck screen is named, as stuck_ is not cleared again.
        sameScreenSeconds_ = 0.0;
    } else if ((sameScreenSeconds_ += engine::Time::UnscaledDeltaTime()) >= kStuckSeconds &&
               stuck_.empty()) {
        stuck_ = "the screen " + (shown ? ToString(*shown) : std::string("(none)")) +
                 " offered nothing for 60 s";
    }
}

}  // namespace pellimo::app
