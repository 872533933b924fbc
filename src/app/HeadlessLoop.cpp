// Headless runs: the same game code as the window, stepped by a fixed frame time.
#include "app/HeadlessLoop.h"

#include "app/Cosmetics.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/AppServices.h"
#include "app/ContentCheck.h"
#include "app/GameScene.h"
#include "app/GameShop.h"
#include "app/FirstFrameReport.h"
#include "app/GameSession.h"
#include "app/UiReport.h"
#include "app/HeadlessCapture.h"
#include "app/LoadingScene.h"
#include "app/SoundOutput.h"
#include "app/SaveNoticeBanner.h"
#include "app/SceneVisuals.h"
#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateHash.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/QuitSignals.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "ladle/Ladle.h"
#include "storage/Storage.h"

namespace pellimo::app {

// Plays the game without a visible window: steps the runtime by a fixed frame time, gathers what
// happened into a RunSummary, turns that into a JSON report and picks the exit code. The summary
// is filled while the scene still lives, because its facts are read from live objects, and only
// then is the runtime shut down. Errors are counted again after shutdown, after the report's check
// and after a failed write, since each of these can add to them. While the run lasts, a log sink
// copies error lines into the summary, so they reach the report too.
static void FindNulls(const nlohmann::ordered_json& j, const std::string& path,
                      std::vector<std::string>& out) {
    // Both forms count: a value already null, and a float still held as NaN or infinity, which the
    // JSON library would write out as null.
    if (j.is_null() || (j.is_number_float() && !std::isfinite(j.get<double>()))) {
        out.push_back(path);
    } else if (j.is_object()) {
        // The top level has an empty path, so its keys get no leading dot: "humans" at the top,
        // then "humans.caught" below it.
        for (const auto& [key, value] : j.items())
            FindNulls(value, path.empty() ? key : path + "." + key, out);
    } else if (j.is_array()) {
        // Array elements add their index without a dot, so the second coordinate of the third
        // human is "humans.each[2].position[1]".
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
    // Sixteen hex digits and the terminating zero need 17 characters, so the text always fits.
    char hash[19];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(summary.stateHash));
    nlohmann::ordered_json report;
    report["frames"] = summary.framesRun;
    report["objectsAlive"] = summary.objectsAlive;
    report["seed"] = options.seed;
    // Written as text, not as a number: many JSON readers hold numbers as doubles, which are exact
    // only up to 53 bits, and would lose digits of a 64-bit hash.
    report["stateHash"] = hash;
    report["errors"] = summary.errors;
    report["warnings"] = summary.warnings;
    // RunHeadless sets these four optionals together, so testing one covers the dereferences of
    // the other three. Code that sets level alone would break this.
    if (summary.level) {
        report["level"] = *summary.level;
        report["levelIndex"] = *summary.levelIndex;
        report["waveIndex"] = *summary.waveIndex;
        report["levelId"] = *summary.levelId;
    }
    if (summary.humans) {
        const HumanCensus& h = *summary.humans;
        nlohmann::ordered_json states;
        // States that nobody is in are listed as well, so the report has the same keys whatever
        // happened on the field.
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
    if (summary.gameState) report["gameState"] = *summary.gameState;
    report["errorLines"] = summary.errorLines;
    // Shared by the levels already left and the level still in play, so both have the same shape
    // in the report.
    auto levelJson = [](const LevelRecord& l) {
            nlohmann::ordered_json one;
            one["number"] = l.number;
            one["levelId"] = l.levelId;
            one["bonus"] = l.bonus;
            one["outcome"] = l.outcome;
            nlohmann::ordered_json attempts = nlohmann::ordered_json::array();
            for (const AttemptRecord& a : l.attempts)
                attempts.push_back({{"wave", a.wave}, {"result", a.result}, {"frames", a.frames}});
            one["attempts"] = attempts;
            one["caught"] = l.caught;
            one["escaped"] = l.escaped;
            one["goldCoins"] = l.goldCoins;
            one["coinsCredited"] = l.coinsCredited;
            one["claimed"] = l.claimed;
            nlohmann::ordered_json gifts = nlohmann::ordered_json::array();
            for (const GiftLine& g : l.gifts) {
                nlohmann::ordered_json gift = {{"source", g.source}, {"kind", g.kind}};
                // A numeric gift becomes a JSON number and others stay text. std::stoll throws
                // when the text does not start with an integer, so whoever sets the numeric flag
                // must guarantee that.
                if (g.numeric) gift["value"] = std::stoll(g.value);
                else gift["value"] = g.value;
                gifts.push_back(gift);
            }
            one["gifts"] = gifts;
            if (l.hourlyActive) one["hourlyButton"] = {{"active", *l.hourlyActive}, {"label", l.hourlyLabel}};
            one["frames"] = l.frames;
            if (l.live) {
                // Rounds to one decimal: 123.456 becomes 1234.56, then 1235, then 123.5.
                one["rssMb"] = std::round(l.live->rssMb * 10.0) / 10.0;
                one["heapMb"] = std::round(l.live->heapMb * 10.0) / 10.0;
                one["heapHeldMb"] = std::round(l.live->heapHeldMb * 10.0) / 10.0;
                one["objects"] = l.live->objects;
                one["bodies"] = l.live->bodies;
                one["agents"] = l.live->agents;
                one["routines"] = l.live->routines;
                one["callbacks"] = l.live->callbacks;
            }
            return one;
    };
    if (summary.levels) {
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (const LevelRecord& l : *summary.levels) levels.push_back(levelJson(l));
        report["levels"] = levels;
    }
    if (const auto& t = summary.totals) {
        report["totals"] = {{"interstitialsShown", t->interstitialsShown},
                            {"rewardedCompleted", t->rewardedCompleted},
                            {"storedCoins", t->storedCoins},
                            {"level", t->level},
                            {"giftsOpened", t->giftsOpened},
                            {"hourlyTime", t->hourlyTime}};
    }
    if (summary.levels) {
        if (!summary.stopped.empty()) report["stopped"] = summary.stopped;
        if (!summary.stopped.empty() && summary.levelInPlay) report["levelInPlay"] = levelJson(*summary.levelInPlay);
        // The floor keeps a run of zero measured time from dividing by zero, which would give an
        // infinite or NaN rate and then a null in the report.
        const double wall = std::max(summary.wallSeconds, 1e-9);
        // The last value is game seconds per real second: frames times the fixed frame time, over
        // the wall time. For example, 600 frames in 2 wall seconds are 300 frames per second, and
        // the frame time scales that to the speed against real time.
        report["timing"] = {{"wallSeconds", summary.wallSeconds},
                            {"framesPerSecond", summary.framesRun / wall},
                            {"xRealtime", summary.framesRun * kHeadlessFrameTime / wall}};
    }
    if (const auto& r = summary.pendingResult) {
        nlohmann::ordered_json result;
        result["screen"] = r->screen;
        // The indices are optional on their own, and an unset one leaves its key out instead of
        // writing a null, which the finite-number check would count as an error.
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
    if (summary.shop) report["shop"] = *summary.shop;
    if (const auto& l = summary.launch) {
        report["launch"] = {{"gameSceneStarted", l->gameSceneStarted}, {"fadeOutEnded", l->fadeOutEnded}};
    }
    return report;
}

std::string ReportJson(const AppOptions& options, const RunSummary& summary) {
    return ReportObject(options, summary).dump(2) + "\n";
}

static bool WriteReport(const std::string& path, const std::string& text) {
    // The path "-" sends the report to standard output. The run's own messages go to standard
    // error, so they do not mix with the JSON.
    if (path == "-") {
        std::fputs(text.c_str(), stdout);
        return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A file that could not be opened is caught here as well: the failed open marks the stream
    // bad, the write above then does nothing, and the stream converts to false.
    return static_cast<bool>(out);
}

namespace {

const char* LevelText(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::DEBUG: return "debug";
        case engine::LogLevel::INFO: return "info";
        case engine::LogLevel::WARNING: return "warning";
        case engine::LogLevel::ERROR: return "error";
    }
    // Reached only by a value outside the enumeration, since each listed case returns.
    return "?";
}

// Keeps the run's error lines for the report and writes every line as the log always does.
class ErrorLines {
  public:
    // The sink in force is remembered before the new one replaces it, so lines can be passed on
    // and the destructor can put it back. The vector must outlive this object; RunHeadless
    // declares its summary first for that.
    explicit ErrorLines(std::vector<std::string>& out) : out_(out), previous_(engine::Log::CurrentSink()) {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            // Errors are kept before the minimum level is looked at, so the report has them
            // whatever the console is set to show.
            if (level == engine::LogLevel::ERROR) out_.emplace_back(text);
            // An earlier sink gets each line unfiltered and does its own choosing. The level test
            // and the print below are for when there was none.
            if (previous_) {
                previous_(level, text);
                return;
            }
            if (level < engine::Log::MinimumLevel()) return;
            // A string_view need not end in a zero, so its length is given to the format.
            std::fprintf(stderr, "[%s] %.*s\n", LevelText(level), static_cast<int>(text.size()),
                         text.data());
        });
    }
    ~ErrorLines() { engine::Log::SetSink(previous_); }
    // The installed sink holds this object's address, so a copy would not be the one receiving
    // lines, and its destructor would remove the sink too early.
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

  private:
    std::vector<std::string>& out_;
    engine::Log::Sink previous_;
};

}  // namespace

// Returns the session's own code if the run cannot start, the signal's code if one ended it, 1 if
// errors were logged, 3 if the bot stopped before its levels were done, and otherwise 0. The
// earlier of these wins when several hold.
int RunHeadless(const AppOptions& options, RunSummary* summaryOut,
                const std::function<void(engine::Scene&)>& afterBuild) {
    RunSummary summary;
    // The log's counters are shared by the process, so they start from zero here to make the
    // totals below belong to this run.
    engine::Log::ResetCounts();
    ErrorLines errorLines(summary.errorLines);
    const auto wallStart = std::chrono::steady_clock::now();
    GameSession session = StartGameSession(options);
    if (session.exitCode != 0) {
        // Content faults are counted by the session and logged errors by the log. The larger is
        // taken, not the sum, so a fault known to both is not counted twice. The rest of the
        // caller's summary stays untouched.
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
        // A failed open does not end the run: capture stays null, the frames are played without
        // drawing, and the logged error makes the exit code 1.
        if ((options.screenshotPath || options.drawEveryFrame) && !(capture = HeadlessCapture::Open(options, captureError))) {
            engine::Log::Error((options.screenshotPath ? "cannot take a screenshot: " : "cannot draw offscreen: ") + captureError);
        }
        FirstFrameReport firstFrame(options.reportFirstFrame);
        engine::Runtime runtime;
        // The construction order matters: the systems need the runtime, and the services are given
        // the address of the systems' input. Being locals, they are destroyed in reverse, each
        // before what it was built on.
        GameSystems systems(runtime, session);
        AppServices services(runtime, options, false, &systems.input);
        // Seeded before the first scene is built, so random draws made during building follow the
        // seed too, not just those made in the frames.
        engine::Random::InitState(options.seed);
        const std::shared_ptr<LaunchRecord> launch = StartFirstScene(runtime, options, session, services, afterBuild);
        StartSoundOutput(options, systems.audio, false);
        // Behind the loading screen the bot's record comes with the game scene.
        PlayLog* playLog = options.levels ? runtime.FindObjectOfType<PlayLog>() : nullptr;
        bool levelsDone = false;
        for (int i = 0; i < options.frames; ++i) {
            // Leaves the loop only. The summary, the report and the shutdown still follow, and the
            // signal's exit code is chosen at the end.
            if (engine::QuitSignals::Pending()) break;
            // A script's background and foreground reach the game between frames.
            if (session.script) {
                // The clock has not advanced yet, so one frame time is added to ask for events up
                // to the end of the coming frame.
                for (const auto& e : session.script->TakeAppEvents(runtime.Clock().unscaledTime + kHeadlessFrameTime))
                    runtime.ApplicationPause(e.paused);
            }
            runtime.Frame(kHeadlessFrameTime);
            // Counted before the capture below, which numbers frames from 1: after the first pass
            // it is asked about frame 1.
            ++summary.framesRun;
            // Looked for after each frame until found. It stays null without the levels option,
            // which is why code guarded by playLog may dereference options.levels.
            if (options.levels && !playLog) playLog = runtime.FindObjectOfType<PlayLog>();
            if (playLog) {
                // Reaching the goal is tested first, so a bot that finishes its last level and
                // reports itself stuck in the same frame counts as done.
                if (static_cast<int32_t>(playLog->LevelsLeft().size()) >= *options.levels) levelsDone = true;
                else if (!playLog->Stuck().empty()) summary.stopped = "stuck: " + playLog->Stuck();
            }
            // Ready once the game scene has started (behind the loading screen, some frames on).
            if (!launch->loadingScreen || launch->gameSceneStarted != 0) firstFrame.GameReady();
            std::string written;
            bool drawn = false;
            // A screenshot that cannot be written is logged and the run goes on. The drawn flag is
            // set before the write is tried, so such a frame still counts as drawn below.
            if (capture && !capture->AfterFrame(summary.framesRun, captureError, &written, &drawn)) {
                engine::Log::Error("cannot write the screenshot: " + captureError);
            } else if (!written.empty()) {
                std::fprintf(stderr, "pellimo: screenshot of frame %d written to %s\n", summary.framesRun,
                             written.c_str());
            }
            if (drawn) firstFrame.FrameDrawn();
            // Tested after the capture, so the frame on which the bot finishes or gets stuck can
            // still be drawn and saved.
            if (levelsDone || !summary.stopped.empty()) break;
        }
        FinishSoundOutput(systems.audio);
        if (playLog) {
            summary.levels = playLog->LevelsLeft();
            summary.levelInPlay = playLog->InPlay();
            if (!levelsDone && summary.stopped.empty())
                summary.stopped = "the frame cap of " + std::to_string(options.frames) + " frames ran out after " +
                                  std::to_string(playLog->LevelsLeft().size()) + " of " +
                                  std::to_string(*options.levels) + " levels";
            RunSummary::Totals totals;
            totals.interstitialsShown = services.ads.Shown().interstitialsShown;
            totals.rewardedCompleted = services.ads.Shown().rewardedCompleted;
            // The saved progress can be read only while the storage is enabled, so this must come
            // before Disable below. Otherwise these totals keep their defaults.
            if (Storage::Shared().IsEnabled()) {
                totals.storedCoins = Storage::Shared().Coins();
                // The stored id counts from 0 and the reported level from 1, so id 4 is reported
                // as level 5.
                totals.level = Storage::Shared().LevelId() + 1;
                totals.giftsOpened = Storage::Shared().GiftsOpened();
                totals.hourlyTime = Storage::Shared().LastHourlyBonusClickTime();
            }
            summary.totals = totals;
        }
        if (session.autoPlayer) summary.botSeconds = session.autoPlayer->PollSeconds();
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
            // The rotation is turned into three angles in degrees, which is what the report's
            // rotation array holds.
            const engine::Vector3 r = engine::ToEulerDegrees(ladle->transform().Rotation());
            for (int i = 0; i < 3; ++i) {
                l.position[i] = p[i];
                l.rotation[i] = r[i];
            }
            l.crashed = ladle->IsCrashed();
            // Humans in the ladle are counted as the children of its holder transform, so anything
            // else parented there would be counted too. Without a holder the count keeps its
            // default.
            if (const engine::Transform* holder = ladle->HumanOriginWhenInLadle())
                l.humansInHolder = static_cast<int>(holder->ChildCount());
            summary.ladle = l;
        }
        if (const GameController* game = runtime.FindObjectOfType<GameController>()) {
            summary.gameState = game->State() == GameState::PLAY ? "PLAY" : "PAUSE";
            if (const auto& pending = game->PendingResult(); pending && pending->uiState) {
                PendingResultSummary r;
                // Only these two names are reported, so a pending state other than LevelComplete
                // shows as LevelFailed.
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
        if (launch->loadingScreen) summary.launch = *launch;
        if (GameShop* shop = runtime.FindObjectOfType<GameShop>()) {
            const engine::Camera* camera = engine::Camera::Main();
            // With no main camera the mask is taken as having all bits set, so the report says
            // "all".
            const uint32_t mask = camera ? camera->cullingMask : 0xFFFFFFFFu;
            const int ui = engine::Layers::NameToLayer("UI");
            // Gives "all" for a full mask, "UI" when the UI layer's bit is the only one set, and
            // otherwise the raw number. If the layer were 5, the mask for "UI" would be 32.
            // Testing for a negative layer first avoids a shift by a negative count, which is
            // undefined.
            nlohmann::ordered_json shown = mask == 0xFFFFFFFFu ? nlohmann::ordered_json("all")
                                           : ui >= 0 && mask == 1u << ui ? nlohmann::ordered_json("UI")
                                                                         : nlohmann::ordered_json(mask);
            summary.shop = nlohmann::ordered_json{{"open", shop->Screen().IsOpen()},
                                                  {"page", shop->Controller().CurrentPage()},
                                                  {"cullingMask", shown}};
        }
        // Taken before Quit, so the hash describes the scene as the last frame left it and not one
        // being torn down.
        summary.stateHash = engine::HashSceneState(runtime);
        runtime.Quit();
    }
    // The block above has ended, so the runtime, systems and services are already destroyed and
    // their shutdown ran with the storage still as it was.
    Storage::Shared().Disable();
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Read after the shutdown, so errors logged while quitting or destroying the scene count
    // towards the report and the exit code.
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
    // The report is built anew, with the counts from the check above. A failed write can no longer
    // appear in it, but still reaches the caller's summary and the exit code.
    if (options.reportPath && !WriteReport(*options.reportPath, ReportJson(options, summary))) {
        engine::Log::Error("could not write the report to '" + *options.reportPath + "'");
        summary.errors = engine::Log::ErrorCount();
    }
    if (!summary.stopped.empty()) std::fprintf(stderr, "pellimo: the bot stopped: %s\n", summary.stopped.c_str());
    // Copied after the last change to the error count, so the caller sees the same number that
    // decides the exit code.
    if (summaryOut) *summaryOut = summary;
    if (engine::QuitSignals::Pending()) {
        std::fprintf(stderr, "pellimo: quit on signal %d\n", engine::QuitSignals::Pending());
        return engine::QuitSignals::ExitCode();
    }
    // Errors outrank a stopped bot: a run that has both returns 1, and 3 means that the bot
    // stopped without a logged error.
    if (summary.errors > 0) return 1;
    return summary.stopped.empty() ? 0 : 3;
}

}  // namespace pellimo::app
