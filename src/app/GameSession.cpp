// Run start-up: script, content, saved progress; the engine systems of the game scene.
#include "app/GameSession.h"

#include <climits>
#include <cstdio>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "app/SaveTools.h"
#include "game/UiScript.h"
#include "engine/platform/WallClock.h"
#include "storage/Storage.h"

namespace pellimo::app {

GameSession StartGameSession(const AppOptions& options) {
    GameSession session;
    if (options.inputScript) {
        try {
            session.script = engine::ScriptedInput::Load(*options.inputScript);
        } catch (const engine::FormatError& e) {
            std::fprintf(stderr, "pellimo: %s\n", e.what());
            session.exitCode = 2;
            return session;
        }
    }
    if (options.uiScript) {
        try {
            UiScript::Load(*options.uiScript);  // checked here; the scene reads it again
        } catch (const ContentLoadError& e) {
            for (const ContentError& error : e.Errors())
                std::fprintf(stderr, "pellimo: %s\n", error.ToLine().c_str());
            session.exitCode = 2;
            return session;
        }
    }
    if (options.autoplay) session.autoPlayer.emplace();
    // The game's calendar: from --now on, it moves with the run's own clock.
    if (options.now) engine::WallClock::StartAt(*options.now);
    else engine::WallClock::UseSystemClock();
    const auto contentDir = ResolveContentDir(options.contentDir);
    auto feedback = std::make_shared<FeedbackContent>();
    session.content = ReadAllContent(contentDir, feedback.get());
    session.feedback = std::move(feedback);
    ContentErrors fieldErrors;
    if (session.content.ok()) {
        session.field = std::make_shared<const FieldContent>(
            ReadFieldContent(contentDir, fieldErrors, &session.content.content));
    }
    const ContentErrors& errors = session.content.ok() ? fieldErrors : session.content.errors;
    if (!errors.empty()) {
        PrintContentErrors(errors);
        session.contentErrors = static_cast<int>(errors.size());
        session.exitCode = 1;
        return session;
    }
    if (!OpenSaveJournal(options)) {
        session.exitCode = 2;
        return session;
    }
    // The saved progress is loaded before any scene exists, as every scene reads it.
    try {
        Storage::Shared().Enable(engine::ResolveDataFolder(options.dataDir), SaveFileSystem());
    } catch (const engine::InvalidOperationError& e) {
        engine::Log::Error(e.what());
        session.exitCode = 1;
        return session;
    }
    // The bot starts where the start screen says: the level asked for, else the saved one.
    if (options.autoplay) {
        const int32_t start = options.level ? *options.level : Storage::Shared().LevelId() + 1;
        session.autoPlayer.emplace(options.skipLevels, start);
    }
    return session;
}

GameSystems::GameSystems(engine::Runtime& runtime, GameSession& session)
    : navigation(runtime), physics(runtime), animation(runtime), particles(runtime), ui(&runtime), audio(runtime) {
    runtime.AddSystem(input, INT_MIN);  // input first: a frame sees one state of the pointer
    if (session.script) input.AddSource(*session.script);
    if (session.autoPlayer) input.AddSource(*session.autoPlayer);
}

}  // namespace pellimo::app
