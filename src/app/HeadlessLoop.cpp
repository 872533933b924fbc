// Headless runs: the same game code as the window, stepped by a fixed frame time.
#include "app/HeadlessLoop.h"

#include "app/Cosmetics.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/AppServices.h"
#include "app/ContentCheck.h"
#include "app/GameScene.h"
#include "app/FirstFrameReport.h"
#include "app/GameSession.h"
#include "app/UiReport.h"
#include "app/HeadlessCapture.h"
#include "app/SoundOutput.h"
#include "app/SaveNoticeBanner.h"
#include "app/SceneVisuals.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateHash.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/QuitSignals.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "ladle/Ladle.h"
#include "storage/Storage.h"

namespace pellimo::app {

static void FindNulls(const nlohmann::ordered_json& j, const std::string& path,
                      std::vector<std::string>& out) {
    if (j.is_null() || (j.is_number_float() && !std::isfinite(j.get<double>()))) {
        out.push_back(path);
    } else if (j.is_object()) {
        for (const auto& [key, value] : j.items())
            FindNulls(value, path.empty() ? key : path + "." + key, out);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            FindNulls(j[i], path + "[" + std::to_string(i) + "]", out);
    }
}

std::vector<std::string> NullsInReport(const nlohmann::ordered_json& report) {
    std::vector<std::string> out;
    FindNulls(report, "", out);
    return out;
}

static nlohmann::ordered_json ReportObject(const AppOptions& options, const RunSummary& summary) {
    char hash[19];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(summary.stateHash));
    nlohmann::ordered_json report;
    report["frames"] = summary.framesRun;
    report["objectsAlive"] = summary.objectsAlive;
    report["seed"] = options.seed;
    report["stateHash"] = hash;
    report["errors"] = summary.errors;
    report["warnings"] = summary.warnings;
    if (summary.level) {
        report["level"] = *summary.level;
        report["levelIndex"] = *summary.levelIndex;
        report["waveIndex"] = *summary.waveIndex;
        report["levelId"] = *summary.levelId;
    }
    if (summary.humans) {
        const HumanCensus& h = *summary.humans;
        nlohmann::ordered_json states;
        for (int i = 0; i < kHumanStateCount; ++i)
            states[HumanStateName(static_cast<HumanState>(i))] = h.inState[static_cast<size_t>(i)];
        nlohmann::ordered_json each = nlohmann::ordered_json::array();
        for (const HumanSnapshot& one : h.each) {
            each.push_back({{"id", one.id},
                            {"state", HumanStateName(one.state)},
                            {"position", {one.position[0], one.position[1], one.position[2]}}});
        }
        report["humans"] = {{"atStart", h.humansAtStart}, {"onField", h.onField},
                            {"states", states},         {"caught", h.caught},
                            {"escaped", h.escaped},     {"remaining", h.remaining},
                            {"each", each}};
    }
    if (const auto& l = summary.ladle) {
        nlohmann::ordered_json ladle;
        ladle["position"] = {l->position[0], l->position[1], l->position[2]};
        ladle["rotation"] = {l->rotation[0], l->rotation[1], l->rotation[2]};
        ladle["crashed"] = l->crashed;
        ladle["humansInHolder"] = l->humansInHolder;
        report["ladle"] = ladle;
    }
    if (const auto& r = summary.pendingResult) {
        nlohmann::ordered_json result;
        result["screen"] = r->screen;
        if (r->levelIndex) result["levelIndex"] = *r->levelIndex;
        if (r->waveIndex) result["waveIndex"] = *r->waveIndex;
        report["pendingResult"] = result;
    }
    if (!summary.cosmetics.empty()) {
        nlohmann::ordered_json cosmetics;
        for (const CosmeticSummary& c : summary.cosmetics) cosmetics[c.kind] = {{"stored", c.stored}, {"loaded", c.loaded}};
        report["cosmetics"] = cosmetics;
    }
    if (summary.ui) report["ui"] = *summary.ui;
    return report;
}

std::string ReportJson(const AppOptions& options, const RunSummary& summary) {
    return ReportObject(options, summary).dump(2) + "\n";
}

static bool WriteReport(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::fputs(text.c_str(), stdout);
        return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

int RunHeadless(const AppOptions& options, RunSummary* summaryOut,
                const std::function<void(engine::Scene&)>& afterBuild) {
    RunSummary summary;
    engine::Log::ResetCounts();
    GameSession session = StartGameSession(options);
    if (session.exitCode != 0) {
        if (summaryOut) summaryOut->errors = std::max(session.contentErrors, engine::Log::ErrorCount());
        return session.exitCode;
    }
    {
        // The game's screen inside a window of the --window size, as the window shows it: its
        // shape held between 9:21 and 3:4, bars beside it.
        const engine::Viewport screen = engine::FitViewport(
            options.windowWidth, options.windowHeight,
            engine::GameAspectFor(options.windowWidth, options.windowHeight));
        engine::Screen::SetSize(screen.width, screen.height);
        std::unique_ptr<HeadlessCapture> capture;
        std::string captureError;
        if ((options.screenshotPath || options.drawEveryFrame) && !(capture = HeadlessCapture::Open(options, captureError))) {
            engine::Log::Error((options.screenshotPath ? "cannot take a screenshot: " : "cannot draw offscreen: ") + captureError);
        }
        FirstFrameReport firstFrame(options.reportFirstFrame);
        engine::Runtime runtime;
        GameSystems systems(runtime, session);
        AppServices services(runtime, options, false, &systems.input);
        engine::Random::InitState(options.seed);
        runtime.LoadScene("Game", [&](engine::Scene& scene) {
            BuildGameScene(scene, options, session.content.content, session.field, session.feedback.get());
            services.AddToScene(scene);
            DressGameScene(scene, options);
            AddSaveNoticeBanner(scene);
            if (afterBuild) afterBuild(scene);
        });
        StartSoundOutput(options, systems.audio, false);
        for (int i = 0; i < options.frames; ++i) {
            if (engine::QuitSignals::Pending()) break;
            // A script's background and foreground reach the game between frames.
            if (session.script) {
                for (const auto& e : session.script->TakeAppEvents(runtime.Clock().unscaledTime + kHeadlessFrameTime))
                    runtime.ApplicationPause(e.paused);
            }
            runtime.Frame(kHeadlessFrameTime);
            ++summary.framesRun;
            firstFrame.GameReady();
            std::string written;
            bool drawn = false;
            if (capture && !capture->AfterFrame(summary.framesRun, captureError, &written, &drawn)) {
                engine::Log::Error("cannot write the screenshot: " + captureError);
            } else if (!written.empty()) {
                std::fprintf(stderr, "pellimo: screenshot of frame %d written to %s\n", summary.framesRun,
                             written.c_str());
            }
            if (drawn) firstFrame.FrameDrawn();
        }
        FinishSoundOutput(systems.audio);
        summary.objectsAlive = runtime.ObjectCount();
        if (LevelController* levels = runtime.FindObjectOfType<LevelController>()) {
            summary.levelIndex = levels->CurrentLevelId();
            summary.level = *summary.levelIndex + 1;
            summary.waveIndex = levels->CurrentWaveId();
            summary.levelId = levels->CurrentLevel().levelId;
            summary.humans = TakeHumanCensus(*levels);
        }
        if (const Ladle* ladle = runtime.FindObjectOfType<Ladle>(true)) {
            LadleSummary l;
            const engine::Vector3 p = ladle->transform().Position();
            const engine::Vector3 r = engine::ToEulerDegrees(ladle->transform().Rotation());
            for (int i = 0; i < 3; ++i) {
                l.position[i] = p[i];
                l.rotation[i] = r[i];
            }
            l.crashed = ladle->IsCrashed();
            if (const engine::Transform* holder = ladle->HumanOriginWhenInLadle())
                l.humansInHolder = static_cast<int>(holder->ChildCount());
            summary.ladle = l;
        }
        if (const GameController* game = runtime.FindObjectOfType<GameController>()) {
            if (const auto& pending = game->PendingResult(); pending && pending->uiState) {
                PendingResultSummary r;
                const bool complete = pending->uiState->Is<UiState::LevelComplete>();
                r.screen = complete ? "LevelComplete" : "LevelFailed";
                r.levelIndex = pending->levelId;
                r.waveIndex = pending->waveId;
                summary.pendingResult = r;
            }
        }
        if (Cosmetics* cosmetics = runtime.FindObjectOfType<Cosmetics>()) summary.cosmetics = cosmetics->Summary();
        if (const UiController* ui = runtime.FindObjectOfType<UiController>())
            summary.ui = UiReportJson(*ui, ui->gameObject().GetComponent<UiEventLog>());
        summary.stateHash = engine::HashSceneState(runtime);
        runtime.Quit();
    }
    Storage::Shared().Disable();
    summary.errors = engine::Log::ErrorCount();
    summary.warnings = engine::Log::WarningCount();
    if (options.reportPath) {
        // A number that is not finite would reach the report as a null: a fault of the run.
        for (const std::string& path : NullsInReport(ReportObject(options, summary)))
            engine::Log::Error("the report's " + path + " is not a finite number");
        summary.errors = engine::Log::ErrorCount();
    }
    std::fprintf(stderr, "pellimo: played %d frames (%.2f s) of scene 'Game' headless, seed %llu: "
                         "%zu objects alive, %d errors, %d warnings\n",
                 summary.framesRun, summary.framesRun * kHeadlessFrameTime,
                 static_cast<unsigned long long>(options.seed), summary.objectsAlive, summary.errors,
                 summary.warnings);
    if (options.reportPath && !WriteReport(*options.reportPath, ReportJson(options, summary))) {
        engine::Log::Error("could not write the report to '" + *options.reportPath + "'");
        summary.errors = engine::Log::ErrorCount();
    }
    if (summaryOut) *summaryOut = summary;
    if (engine::QuitSignals::Pending()) {
        std::fprintf(stderr, "pellimo: quit on signal %d\n", engine::QuitSignals::Pending());
        return engine::QuitSignals::ExitCode();
    }
    return summary.errors > 0 ? 1 : 0;
}

}  // namespace pellimo::app
