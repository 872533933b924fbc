// DevOverlaySections: the jump, the list of humans and the overlay sections drawing them.
#include "app/DevOverlaySections.h"

#include <array>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/Renderer.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/WaveController.h"
#include "humans/HumanController.h"

namespace pellimo::app {

// Feeds three developer overlay sections: the humans in play, the physics and navigation debug
// lines, and a jump to a chosen level and wave. GameOverlaySections registers a callback for each
// section and keeps the ids, which its destructor needs to take them out again. The drawing
// methods find the level controller through Levels and leave the work to ListWaveHumans and
// JumpToLevel. Levels and waves count from 1 in what is typed and shown, and from 0 in the
// controllers. JumpToLevel makes all its checks before it changes anything, so a refused jump
// returns a message and leaves the game as it was.
std::string JumpToLevel(LevelController& levels, GameController* game, int32_t level, int32_t wave) {
    const std::shared_ptr<LevelManagerConfig>& config = levels.Setup().config;
    if (!config) return "the level controller has no levels";
    // Keeps level - 1 within 0 to kMaxLevelIndex before it is used as an index.
    if (level < 1 || level > LevelController::kMaxLevelIndex + 1) {
        return "level " + std::to_string(level) + " does not exist (1 to " +
               std::to_string(LevelController::kMaxLevelIndex + 1) + ")";
    }
    const Level* target = nullptr;
    try {
        // getLevel may throw for a level it cannot give; the exception's text then becomes the
        // returned message.
        target = &config->getLevel(level - 1);
    } catch (const std::exception& e) {
        return std::string("level ") + std::to_string(level) + ": " + e.what();
    }
    const auto waves = static_cast<int32_t>(target->waves.size());
    // A level without waves refuses every number, since nothing is both at least 1 and at most 0.
    if (wave < 1 || wave > waves) {
        return "level " + std::to_string(level) + " has no wave " + std::to_string(wave) + " (it has " +
               std::to_string(waves) + ")";
    }
    // `game` may be null, and the state is then left alone.
    if (game && game->State() != GameState::PLAY) game->SetState(GameState::PLAY);
    // Leaving a bonus level resets its countdown and flags only through StartNextLevel; the jump's
    // own request follows at once and replaces that change before its wave is built.
    if (levels.IsBonusLevelStarted()) levels.StartNextLevel(std::nullopt, true);
    std::optional<UiState> ui;
    if (target->isBonus) {
        ui = UiState{UiState::BonusLevel{target->mainTime}};
    } else {
        // The label state takes the wave counted from 0 and the level as shown: level 12, wave 3
        // passes 2 and 12.
        ui = UiState{UiState::CommonLevel{LevelController::GetWaveLabelState(wave - 1), level}};
    }
    // Here both numbers count from 0, so level 12, wave 3 is sent as wave 2 of level 11. The empty
    // string returned afterwards means success.
    levels.OnRequestChangeLevelState.Raise(LevelState(ui, true, wave - 1, level - 1, std::nullopt));
    return {};
}

std::vector<HumanRow> ListWaveHumans(const LevelController& levels) {
    std::vector<HumanRow> rows;
    // No current wave gives an empty list, not an error.
    WaveController* wave = levels.CurrentWave();
    if (!wave) return rows;
    auto add = [&rows](const std::vector<HumanController*>& humans) {
        for (HumanController* h : humans) {
            // Humans without a state must be skipped before CurrentState is read below. Those on
            // their way out no longer count as in play.
            if (h->IsLeaving() || !h->HasState()) continue;
            // The number is the place in the list and runs on through both passes: after three
            // humans in the wave the first rider is number 4. It shifts when someone earlier drops
            // out, so it does not identify a human.
            rows.push_back({h->gameObject().Name() + " " + std::to_string(rows.size() + 1), h->CurrentState(),
                            h->transform().Position()});
        }
    };
    add(wave->gameObject().GetComponentsInChildren<HumanController>());
    // Riders hang under the ladle's holder, out of the wave's hierarchy, and are still in play.
    if (engine::GameObject* holder = engine::GameObject::Find("Holder")) {
        add(holder->GetComponentsInChildren<HumanController>());
    }
    return rows;
}

GameOverlaySections::GameOverlaySections(engine::Renderer& renderer) : renderer_(renderer) {
    // The callbacks capture `this`, so they must not outlive the object; the ids kept in sections_
    // let the destructor remove them.
    sections_.push_back(engine::AddOverlaySection("Humans", [this](engine::OverlayPanel& p) { DrawHumans(p); }));
    sections_.push_back(engine::AddOverlaySection("Physics and navigation", [this](engine::OverlayPanel& p) { DrawDebug(p); }));
    sections_.push_back(engine::AddOverlaySection("Jump to level", [this](engine::OverlayPanel& p) { DrawJump(p); }));
}

GameOverlaySections::~GameOverlaySections() {
    for (int id : sections_) engine::RemoveOverlaySection(id);
    // An id of 0 means that no source is registered. One still switched on has to be removed here,
    // or it would go on drawing after the overlay sections are gone.
    if (physicsSource_) engine::RemoveDebugDrawSource(physicsSource_);
    if (navigationSource_) engine::RemoveDebugDrawSource(navigationSource_);
}

LevelController* GameOverlaySections::Levels() {
    // The controller found is remembered and searched for again only once the reference is empty,
    // as after its scene has gone. The result can still be null, so callers test it.
    if (!levels_.Get() && engine::Runtime::HasCurrent()) {
        levels_ = engine::Runtime::Current().FindObjectOfType<LevelController>();
    }
    return levels_.Get();
}

void GameOverlaySections::DrawHumans(engine::OverlayPanel& panel) {
    LevelController* levels = Levels();
    if (!levels) {
        panel.Text("no level controller");
        return;
    }
    const std::vector<HumanRow> rows = ListWaveHumans(*levels);
    // Starts at zero for each state and is indexed by the state's value, so those values must run
    // from 0 to kHumanStateCount - 1.
    std::array<int, kHumanStateCount> counts{};
    for (const HumanRow& r : rows) ++counts[static_cast<size_t>(r.state)];
    panel.Text("level " + std::to_string(levels->CurrentLevelId() + 1) + ", wave " +
               std::to_string(levels->CurrentWaveId() + 1) + ": " + std::to_string(rows.size()) + " on the field of " +
               std::to_string(levels->HumansCountAtStart()) + ", " + std::to_string(levels->CurrentWavePointsCount()) +
               " caught");
    // The table takes its cells as one flat list, row after row with the headings first. Cells
    // must therefore be added in pairs here, and in threes for the table below.
    std::vector<std::string> cells = {"state", "humans"};
    for (int s = 0; s < kHumanStateCount; ++s) {
        if (counts[static_cast<size_t>(s)] == 0) continue;
        cells.push_back(HumanStateName(static_cast<HumanState>(s)));
        cells.push_back(std::to_string(counts[static_cast<size_t>(s)]));
    }
    panel.Table("states", 2, cells, 200.0f);
    cells = {"name", "state", "position"};
    for (const HumanRow& r : rows) {
        char position[64];
        // Fixed widths keep the columns steady while humans move: an x of 1.5 prints as 1.50 with
        // two spaces before it. snprintf cuts off whatever would not fit the buffer.
        std::snprintf(position, sizeof position, "%6.2f %5.2f %6.2f", r.position.x, r.position.y, r.position.z);
        cells.push_back(r.name);
        cells.push_back(HumanStateName(r.state));
        cells.push_back(position);
    }
    panel.Table("humans", 3, cells, 260.0f);
}

// `source` is one of the two id members, changed in place, and doubles as the record of whether it
// is on. Asking for the state it already has adds or removes nothing.
void GameOverlaySections::SetDebugSource(int& source, bool on, bool physics) {
    if (on && !source) {
        source = physics ? engine::AddDebugDrawSource([](engine::DebugDraw& draw) {
            // The world is fetched at each draw and not captured, so the source keeps working when
            // the current world is replaced or there is none.
            if (const engine::PhysicsWorld* world = engine::PhysicsWorld::Current()) world->DrawDebug(draw);
        })
                         : engine::AddDebugDrawSource([](engine::DebugDraw& draw) {
                               if (const engine::NavigationSystem* nav = engine::NavigationSystem::Current()) {
                                   nav->DrawDebug(draw);
                               }
                           });
    } else if (!on && source) {
        engine::RemoveDebugDrawSource(source);
        source = 0;
    }
    // The renderer collects debug lines only while some are wanted.
    renderer_.SetDebugLinesEnabled(physicsSource_ != 0 || navigationSource_ != 0);
}

void GameOverlaySections::DrawDebug(engine::OverlayPanel& panel) {
    const engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    const engine::NavigationSystem* nav = engine::NavigationSystem::Current();
    // A missing physics world or navigation system is shown as 0.
    panel.Text("bodies " + std::to_string(world ? world->BodyCount() : 0) + ", triggers " +
               std::to_string(world ? world->TriggerCount() : 0) + ", agents " +
               std::to_string(nav ? nav->AgentCount() : 0));
    if (panel.Checkbox("physics shapes", physicsLines_)) SetDebugSource(physicsSource_, physicsLines_, true);
    panel.SameLine();
    if (panel.Checkbox("navigation mesh", navigationLines_)) SetDebugSource(navigationSource_, navigationLines_, false);
}

void GameOverlaySections::DrawJump(engine::OverlayPanel& panel) {
    panel.InputInt("level", jumpLevel_);
    panel.SameLine();
    panel.InputInt("wave", jumpWave_);
    panel.SameLine();
    if (panel.Button("Jump")) {
        // Without a level controller the press does nothing, and the previous message stays.
        if (LevelController* levels = Levels()) {
            GameController* game = engine::Runtime::Current().FindObjectOfType<GameController>();
            // The typed numbers are passed on unchecked, because JumpToLevel refuses those out of
            // range and says why.
            const std::string error = JumpToLevel(*levels, game, jumpLevel_, jumpWave_);
            jumpMessage_ = error.empty() ? "jumped to level " + std::to_string(jumpLevel_) + ", wave " +
                                               std::to_string(jumpWave_)
                                         : error;
        }
    }
    // The text is kept in a member, since the button is pressed in one frame and the message has
    // to stay up in the following ones.
    if (!jumpMessage_.empty()) panel.Text(jumpMessage_);
}

}  // namespace pellimo::app
