// RunWindow: one engine frame per displayed frame, timed by the wall clock (the only place in the
// game that reads it, with the overlay's cost figures). A window replaying an input script steps
// each frame by the headless frame time instead and only shows it at that pace: the script, the
// game and the mixer see the same frames as a headless run of the script.
#include "app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>
#include <cstdio>
#include <thread>

#include "app/AppPaths.h"
#include "app/AppServices.h"
#include "app/ContentCheck.h"
#include "app/DevOverlaySections.h"
#include "app/FirstFrameReport.h"
#include "app/UiOverlaySection.h"
#include "app/FramePacer.h"
#include "app/GameScene.h"
#include "app/GameSession.h"
#include "app/HeadlessLoop.h"
#include "app/LoadingScene.h"
#include "app/SaveNoticeBanner.h"
#include "app/SceneVisuals.h"
#include "app/SoundOutput.h"
#include "app/WaveEditorSection.h"
#include "engine/core/Errors.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/QuitSignals.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "storage/Storage.h"

namespace pellimo::app {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Measures the fixed steps: from the end of the frame's input sampling (the last BeginFrame) to
// the end of the last fixed step (the last FixedStep, after physics).
class FixedStepProbe : public engine::FrameSystem {
public:
    void BeginFrame() override {
        start = Clock::now();
        end = start;
        steps = 0;
    }
    void FixedStep(float) override {
        end = Clock::now();
        ++steps;
    }
    Clock::time_point start, end;
    int steps = 0;
};

// A replay's frames shown one headless frame time apart on average, whatever the display's rate:
// a frame that ran late is caught up on by the next ones, unless it fell a good part of a second
// behind (a loaded machine, a held window), when the schedule starts afresh.
class ReplayPacer {
public:
    void Wait(Clock::time_point frameStart) {
        const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kHeadlessFrameTime));
        const auto now = Clock::now();
        due_ = (due_ == Clock::time_point{} || now - due_ > 15 * step) ? frameStart + step : due_ + step;
        std::this_thread::sleep_until(due_);
    }

private:
    Clock::time_point due_{};
};

void SaveScreenshot(engine::Renderer& renderer, const engine::Viewport& vp, const std::string& path) {
    try {
        engine::WritePng(path, renderer.ReadPixels(vp), 1);
        std::fprintf(stderr, "pellimo: screenshot written to %s\n", path.c_str());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("cannot write the screenshot: ") + e.what());
    }
}

}  // namespace

int RunWindow(const AppOptions& options, engine::Window& window) {
    engine::Log::ResetCounts();
    GameSession session = StartGameSession(options);
    if (session.exitCode != 0) return session.exitCode;
    engine::Renderer renderer;
    engine::DevOverlay overlay(window);
    {
        engine::Runtime runtime;
        GameSystems systems(runtime, session);
        engine::Input& input = systems.input;
        // A replay's advertisements answer as a headless run's do (the script was made there).
        AppServices services(runtime, options, !session.script, &input);
        engine::Random::InitState(options.seed);
        FixedStepProbe probe;
        runtime.AddSystem(probe, INT_MAX);
        engine::Viewport vp = window.GameViewport();
        engine::Screen::SetSize(vp.width, vp.height);
        const std::shared_ptr<LaunchRecord> launch = StartFirstScene(runtime, options, session, services);
        GameOverlaySections overlaySections(renderer);
        UiOverlaySection interfaceSection;
        // The wave editor edits the content folder the game read, so only a developer's run has it.
        std::optional<WaveEditorSection> waveEditor;
        if (options.dev) waveEditor.emplace(renderer, ResolveContentDir(options.contentDir));
        std::fprintf(stderr, "pellimo: playing in a %dx%d window (%s, vsync %s); F1 overlay, F11 fullscreen, F12 screenshot\n",
                     options.windowWidth, options.windowHeight, window.VideoDriver().c_str(),
                     window.VsyncEnabled() ? "on" : "off");
        engine::OverlayStats stats;
        FramePacer pacer;
        // A replay: the mouse and keyboard leave the game alone, focus changes only hold the
        // frames, and the frame loop feeds the speaker (the recording is then the headless one).
        const bool replay = session.script.has_value();
        // The device starts with the game's clock, so a recording's time is the game's.
        StartSoundOutput(options, systems.audio, true, replay);
        const Clock::time_point started = Clock::now();
        ReplayPacer replayPacer;
        FirstFrameReport firstFrame(options.reportFirstFrame);
        bool focused = window.HasFocus();
        while (!runtime.QuitRequested() && !engine::QuitSignals::Pending()) {
            const engine::WindowEvents events = window.PumpEvents(replay ? nullptr : &input, &overlay);
            if (events.quit) break;
            // Minimised or unfocused: the components hear it between frames (none runs meanwhile).
            // A replay's components hear only the script's background and foreground lines.
            if (window.HasFocus() != focused && !replay) {
                focused = window.HasFocus();
                runtime.ApplicationPause(!focused);
            }
            if (events.toggleOverlay) overlay.Toggle();
            vp = window.GameViewport();
            engine::Screen::SetSize(vp.width, vp.height);
            const Clock::time_point frameStart = Clock::now();
            const std::optional<double> delta = pacer.Tick(Seconds(frameStart - started), window.HasFocus());
            stats.paused = pacer.Paused();
            if (!delta) {
                // Not advancing: redraw what is there when asked, and sleep until something happens.
                if (events.redraw) {
                    renderer.Render(window.DrawableWidth(), window.DrawableHeight(), vp);
                    overlay.Draw(stats, renderer);
                    window.Swap();
                }
                window.WaitForEvent(100);
                continue;
            }
            stats.frameDelta = replay ? kHeadlessFrameTime : *delta;
            if (session.script) {  // a script's background and foreground, between frames
                for (const auto& e : session.script->TakeAppEvents(runtime.Clock().unscaledTime + stats.frameDelta))
                    runtime.ApplicationPause(e.paused);
            }
            runtime.Frame(stats.frameDelta);
            if (!launch->loadingScreen || launch->gameSceneStarted != 0) firstFrame.GameReady();
            const Clock::time_point frameEnd = Clock::now();
            renderer.Render(window.DrawableWidth(), window.DrawableHeight(), vp);
            const Clock::time_point renderEnd = Clock::now();
            stats.frameCpu = Seconds(frameEnd - frameStart);
            stats.fixedStepsCpu = probe.steps > 0 ? Seconds(probe.end - probe.start) : 0.0;
            stats.fixedSteps = probe.steps;
            stats.renderCpu = Seconds(renderEnd - frameEnd);
            stats.objectCount = runtime.ObjectCount();
            const int frame = static_cast<int>(runtime.Clock().frameCount);
            if (events.screenshot) SaveScreenshot(renderer, vp, NextScreenshotPath(options));
            if (options.screenshotPath &&
                std::find(options.screenshotAt.begin(), options.screenshotAt.end(), frame) != options.screenshotAt.end()) {
                SaveScreenshot(renderer, vp, ScreenshotPathFor(options, frame));
            }
            overlay.Draw(stats, renderer);
            window.Swap();
            if (firstFrame.WaitingForFrame()) {
                renderer.Finish();
                firstFrame.FrameDrawn();
            }
            if (replay) {
                replayPacer.Wait(frameStart);
            } else if (!window.VsyncEnabled()) {
                // No vsync: hold the target frame rate by sleeping out the rest of the frame.
                const auto budget = std::chrono::duration<double>(1.0 / std::max(1, engine::Time::TargetFrameRate()));
                std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(budget));
            }
        }
        // Without --screenshot-at the screenshot is of the last frame: the one on screen at closing.
        if (options.screenshotPath && options.screenshotAt.empty()) {
            renderer.Render(window.DrawableWidth(), window.DrawableHeight(), vp);
            SaveScreenshot(renderer, vp, *options.screenshotPath);
        }
        if (replay) systems.audio.PlayOutQueued();
        FinishSoundOutput(systems.audio);
        runtime.Quit();
    }
    Storage::Shared().Disable();
    if (engine::QuitSignals::Pending()) {
        std::fprintf(stderr, "pellimo: quit on signal %d\n", engine::QuitSignals::Pending());
        return engine::QuitSignals::ExitCode();
    }
    return engine::Log::ErrorCount() > 0 ? 1 : 0;
}

}  // namespace pellimo::app
