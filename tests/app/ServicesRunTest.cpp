// The platform services in whole runs of the program: analytics and ads through the game
// scene, the --notifications listing, the services' flags and content faults, background and
// foreground lines, and quitting on SIGINT/SIGTERM.
#include <climits>
#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "app/HeadlessLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/PngFile.h"
#include "platform/TempFolder.h"
#include "services/AdsController.h"
#include "services/PushManager.h"
#include "services/StartupServices.h"
#include "support/ContentCopy.h"
#include "support/ProgramRun.h"
#include "game/GameController.h"

namespace pellimo {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// These tests run the program, either in this process through RunHeadless or as a child process
// through a shell, and then read the log files that the services wrote into a temporary data
// folder. The logs are JSON lines compared as text, so the order of fields and the spacing matter.
// Tests in this process can add components to the scene through the setup callback, while child
// runs are judged by exit code, output and logs. Logs are read after the run has ended, when the
// events of shutdown are in them too. This helper counts occurrences in such a log, overlapping
// ones included.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Asks for a rewarded ad once the scene has started, as a reward button would.
struct AskForAReward : engine::Component {
    // Borrowed counter, to be set right after AddComponent and before Start runs; it must outlive
    // the scene.
    int* rewards = nullptr;
    void Start() override {
        // The pointer is copied into the callback, so a reward that arrives later does not reach
        // back into this component.
        AdsController::Instance()->ShowRewardedAd([r = rewards] { ++*r; });
    }
};

// Builds the options through the real command line parser, so a test gets the same defaults as a
// user. A parse error is only an EXPECT because ASSERT needs a function returning void.
app::AppOptions Headless(const TempFolder& data, int frames) {
    app::ParseResult parsed =
        app::ParseCommandLine({"--headless", "--no-loading-screen", "--frames", std::to_string(frames), "--data-dir",
                               data.Path().string()});
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return parsed.options;
}

TEST(ServicesRun, ARewardedAdInAGameRunIsLoggedByEveryServiceAndRewardsOnce) {
    TempFolder data;
    int rewards = 0;
    const int code = app::RunHeadless(Headless(data, 30), nullptr, [&](engine::Scene& scene) {
        scene.CreateGameObject("reward button").AddComponent<AskForAReward>().rewards = &rewards;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(rewards, 1) << ReadFile(data / "sdk/ads.jsonl");
    const std::string events = ReadFile(data / "analytics/event_log.jsonl");
    // The positions of both events are kept, so that their order can be checked as well as their
    // presence.
    const size_t launch = events.find("{\"name\":\"ads_launch\",\"params\":[[\"ads_type\",\"REWARDED\"]]");
    const size_t watched = events.find("{\"name\":\"ads_watched\",\"params\":[[\"player_level\",1],[\"ads_type\",\"REWARDED\"]]");
    ASSERT_NE(launch, std::string::npos) << events;
    ASSERT_NE(watched, std::string::npos) << events;
    EXPECT_LT(launch, watched);
    EXPECT_NE(events.find("{\"name\":\"wave_spawn\""), std::string::npos) << "the level flow reports to the real manager";
    const std::string progression = ReadFile(data / "analytics/progression.jsonl");
    // Exactly one of each: a second show or reward would mean that the ad was reported twice.
    EXPECT_EQ(Count(progression, "\"action\":\"show\""), 1u) << progression;
    EXPECT_EQ(Count(progression, "\"action\":\"reward_received\""), 1u) << progression;
    const std::string ads = ReadFile(data / "sdk/ads.jsonl");
    EXPECT_NE(ads.find("{\"call\":\"show_rewarded\",\"shown\":true,\"policy\":\"complete\"}"), std::string::npos) << ads;
    EXPECT_EQ(Count(ads, "\"call\":\"notify\""), 1u) << ads;
    EXPECT_NE(ReadFile(data / "analytics/editor.jsonl").find("{\"tag\":\"EditorAnalytics\",\"text\":\"EVENT LOGGED"),
              std::string::npos);
}

TEST(ServicesRun, AnInteractiveAdIsDrawnOverTheGameAndHoldsItsReward) {
    TempFolder data;
    int rewards = 0;
    app::AppOptions options = Headless(data, 90);
    // In this mode the ad waits for a press on Close. No input comes, so it is still open at frame
    // 90, when the reward must be withheld and the screenshot must show the panel.
    options.ads = "interactive";
    options.screenshotPath = (data / "rewarded-over-game.png").string();
    const int code = app::RunHeadless(options, nullptr, [&](engine::Scene& scene) {
        scene.CreateGameObject("reward button").AddComponent<AskForAReward>().rewards = &rewards;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(rewards, 0) << "nobody pressed Close";
    const engine::Image shot = engine::LoadPng(*options.screenshotPath);
    // Two sample points, one on the skip control and one on the card. Both must be bright, which
    // ties them to the panel's layout: moving its parts means moving these points.
    const engine::Color32 skip = engine::ScreenPixel(shot, 40, 50);
    EXPECT_GT(skip.r, 220);
    const engine::Color32 card = engine::ScreenPixel(shot, 270, 300);
    EXPECT_GT(card.r, 200);
    // Leaves a copy in the working directory for a person to look at, since the temporary folder
    // goes away; overwriting lets the test be repeated.
    std::filesystem::copy_file(*options.screenshotPath, "ad-panel-rewarded-over-game.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(ServicesRun, TheNotificationsListingPrintsThePendingOnesByDueTime) {
    TempFolder data;
    // Stored in the order 4, 7, 8 but due in the order 7, 4, 8, so printing in file order would
    // fail. The bodies hold a tab and a newline to test the escaping.
    WriteFile(data / "notifications.json", R"({"nextId": 9, "pending": [
      {"id": 4, "due": 1805225400, "title": "Pellimo", "body": "three\tdays", "data": {"NOTIFICATION_TYPE": "THREE_DAYS_ABSENCE"}},
      {"id": 7, "due": 1805052600, "title": "Pellimo", "body": "line one\nline two", "data": {"NOTIFICATION_TYPE": "ONE_DAY_ABSENCE"}},
      {"id": 8, "due": 1805571000, "title": "Pellimo", "body": "odd", "data": {"NOTIFICATION_TYPE": "WEEKEND"}}]})");
    // The zone is spelled out so that the result does not depend on the machine. Its summer time
    // starts on the second Sunday of March, which is 14 March in 2027, so the due times carry
    // -04:00 and not -05:00. Stderr goes to a file to keep the warning out of the listing.
    const ProgramRun listed =
        RunCommand("TZ=EST5EDT,M3.2.0,M11.1.0 " + std::string(PELLIMO_BINARY) + " --notifications --data-dir " +
                   data.Path().string() + " 2>" + (data / "err.txt").string());
    EXPECT_EQ(listed.exitCode, 0);
    // Columns are parted by tabs, and tabs or newlines inside a text are printed as \t and \n, so
    // each notification stays on one line with a fixed number of columns.
    EXPECT_EQ(listed.output,
              "7\t2027-03-14T15:30:00-04:00\t1805052600\tONE_DAY_ABSENCE\tPellimo\tline one\\nline two\n"
              "4\t2027-03-16T15:30:00-04:00\t1805225400\tTHREE_DAYS_ABSENCE\tPellimo\tthree\\tdays\n"
              "8\t2027-03-20T15:30:00-04:00\t1805571000\tWEEKEND\tPellimo\todd\n");
    // An unknown type is only warned about: the notification is still listed and the exit code
    // stays 0.
    EXPECT_EQ(ReadFile(data / "err.txt"), "pellimo: notification 8 has the unknown type 'WEEKEND'\n");

    // A file cut off in the middle gives exit code 1, and its contents must survive for the user
    // to repair.
    WriteFile(data / "notifications.json", "{\"pending\": [");
    const ProgramRun broken = PellimoErr("--notifications --data-dir " + data.Path().string());
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.output.find("notifications.json: malformed"), std::string::npos) << broken.output;
    EXPECT_EQ(ReadFile(data / "notifications.json"), "{\"pending\": [") << "a listing changes nothing";
}

TEST(ServicesRun, TheServicesFlagsRefuseWhatTheyCannotDo) {
    struct Case {
        const char* args;
        const char* says;
    };
    // The listing refuses options that only make sense when playing, and --ads refuses both an
    // unknown word and the same kind of ad given twice.
    for (const Case& c : {Case{"--notifications --report -", "--notifications plays nothing"},
                          Case{"--notifications --screenshot x.png", "--notifications plays nothing"},
                          Case{"--notifications --autoplay", "--notifications plays nothing"},
                          Case{"--headless --no-loading-screen --ads sometimes", "--ads: bad value 'sometimes'"},
                          Case{"--headless --no-loading-screen --ads rewarded=skip,rewarded=complete", "--ads: bad value"}}) {
        const ProgramRun run = PellimoErr(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
    }
}

TEST(ServicesRun, TheCheckerNamesFileFieldAndValueOfServicesFaults) {
    // The faults go into a copy, so the shipped content stays as it is for other tests.
    testsupport::ContentCopy content("services");
    content.Write("services/AnalyticsManager.json", R"({"analytics": ["EventLogAnalytics", "Bogus"]})");
    content.Write("services/AdsNetworkConfig.json", R"({"interstitialCloseAfterSeconds": -2})");
    const ProgramRun run = PellimoErr("--check-content " + content.Dir().string());
    EXPECT_EQ(run.exitCode, 1);
    // The index counts from 0, so [1] is the second entry; the first is a valid back-end. Both
    // faulty files must be reported in one run, so the checker may not stop at the first fault.
    EXPECT_NE(run.output.find("services/AnalyticsManager.json: analytics[1] = \"Bogus\": not an analytics back-end"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("services/AdsNetworkConfig.json: interstitialCloseAfterSeconds = -2: seconds cannot be negative"),
              std::string::npos)
        << run.output;
}

TEST(ServicesRun, BackgroundAndForegroundLinesReachTheSocialSdkBetweenFrames) {
    TempFolder data;
    // Times are in seconds. 150 frames at 60 a second make 2.5 s, enough to get past the last
    // event at 2.0.
    WriteFile(data / "script.txt", "0.5 background\n1.0 foreground\n1.5 background\n2.0 foreground\n");
    const ProgramRun run =
        Pellimo("--headless --no-loading-screen --frames 150 --data-dir " + data.Path().string() + " --input-script " + (data / "script.txt").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string social = ReadFile(data / "sdk/social.jsonl");
    EXPECT_EQ(Count(social, "activate_app"), 3u) << "after initialising, and at each of two resumes: " << social;

    // A foreground line needs a background line before it. The script is refused with exit code 2,
    // and the message gives the line of the script, here 1.
    WriteFile(data / "bad.txt", "0.5 foreground\n");
    const ProgramRun bad = PellimoErr("--headless --no-loading-screen --frames 5 --data-dir " + data.Path().string() + " --input-script " +
                                      (data / "bad.txt").string());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find(":1: bad input event '0.5 foreground': the game is not in the background"),
              std::string::npos)
        << bad.output;
}

TEST(ServicesRun, SigintAndSigtermQuitNormallyWithTheSignalsStatus) {
    for (const int sig : {SIGINT, SIGTERM}) {
        TempFolder data;
        const std::string log = (data / "err.txt").string();
        // The frame count is far too high to be reached, so only the signal can end the run. The
        // shell starts the program in the background, gives it 1.5 s to come up, signals it and
        // prints the status that wait returns.
        const ProgramRun run = RunCommand(std::string(PELLIMO_BINARY) + " --headless --no-loading-screen --frames 100000000 --data-dir " +
                                          data.Path().string() + " 2>" + log + " & pid=$!; sleep 1.5; kill -" +
                                          std::to_string(sig) + " $pid; wait $pid; echo $?");
        const std::string err = ReadFile(log);
        // 128 plus the signal: 130 for SIGINT and 143 for SIGTERM. The comparison is exact, so the
        // program may print nothing else on stdout.
        EXPECT_EQ(run.output, std::to_string(128 + sig) + "\n") << err;
        // These lines tell an orderly quit from a process that the signal simply killed, which
        // would give the same status in the shell.
        EXPECT_NE(err.find("pellimo: played "), std::string::npos) << "the normal end of a run: " << err;
        EXPECT_NE(err.find("pellimo: quit on signal " + std::to_string(sig)), std::string::npos) << err;
        EXPECT_TRUE(std::filesystem::exists(data / "notifications.json")) << "the run's services were up";
    }
}


TEST(ServicesRun, VerboseShowsTheEditorTextBlocksInTheLog) {
    TempFolder data;
    // The quiet run comes first to show that the text block is absent by default, not merely
    // present with the flag.
    const ProgramRun quiet = PellimoErr("--headless --no-loading-screen --frames 5 --data-dir " + data.Path().string());
    EXPECT_EQ(quiet.output.find("EditorAnalytics"), std::string::npos) << quiet.output;
    const ProgramRun verbose = PellimoErr("--headless --no-loading-screen --frames 5 --verbose --data-dir " + data.Path().string());
    EXPECT_NE(verbose.output.find("[debug] EditorAnalytics: EVENT LOGGED\n\nevent: wave_spawn\nwave: 1\n"),
              std::string::npos)
        << verbose.output;
}

// A window that loses its focus to another and gets it back is paused and resumed between
// frames: the social SDK hears one more activation.
TEST(ServicesRun, AWindowLosingAndRegainingFocusResumesTheGame) {
    // Needs a virtual X display and a tool to move the focus; a machine without them skips the
    // test instead of failing it.
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    TempFolder first, second;
    const std::string b = PELLIMO_BINARY;
    // Shell code that polls for the first activation up to 300 times, 0.1 s apart, so about 30 s
    // at most. Waiting for the log instead of a fixed time keeps slow machines from moving the
    // focus before the game is up.
    auto waitFor = [](const TempFolder& d) {
        return "for i in $(seq 300); do grep -q activate_app " + (d / "sdk/social.jsonl").string() +
               " 2>/dev/null && break; sleep 0.1; done; ";
    };
    // Starts the second game only once the first is active, then moves the focus to the second
    // window and back to the first. The script gets wrapped in single quotes below, so it must not
    // contain any itself.
    const std::string script = b + " --data-dir " + first.Path().string() + " & a=$!; " + waitFor(first) + b +
                               " --window 200x300 --data-dir " + second.Path().string() + " & c=$!; " + waitFor(second) +
                               "wa=$(xdotool search --pid $a | head -1); wc=$(xdotool search --pid $c | head -1); "
                               "xdotool windowfocus $wc; sleep 0.5; xdotool windowfocus $wa; sleep 0.5; "
                               "kill -TERM $a $c; wait $a; echo exit=$?";
    // Both variables are removed so that the games open their windows on the virtual X display and
    // not on the desktop of whoever runs the test.
    const ProgramRun run = RunCommand("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x1024x24' "
                                      "sh -c '" + script + "' 2>&1");
    EXPECT_NE(run.output.find("exit=143"), std::string::npos) << run.output;
    // The whole log is compared: one activation after initialising and one from the regained
    // focus. A third would mean that the game was resumed twice.
    EXPECT_EQ(ReadFile(first / "sdk/social.jsonl"),
              "{\"call\":\"init\"}\n{\"call\":\"init_complete\"}\n{\"call\":\"activate_app\"}\n{\"call\":\"activate_app\"}\n")
        << run.output;
}


// The dependency check started in the run's only frame finishes before the services close:
// its continuation writes to the event log, which must still be there.
TEST(ServicesRun, AOneFrameRunJoinsTheDependencyCheckBeforeTheServicesClose) {
    TempFolder data;
    const ProgramRun run = Pellimo("--headless --no-loading-screen --frames 1 --data-dir " + data.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Only the start of the call is matched, because the user id is new for each data folder.
    // Finding it in both logs shows that the continuation ran to its end.
    EXPECT_NE(ReadFile(data / "sdk/event_log.jsonl").find("{\"call\":\"set_user_id\",\"user_id\":\""), std::string::npos);
    EXPECT_NE(ReadFile(data / "sdk/crash_reporting.jsonl").find("{\"call\":\"set_user_id\""), std::string::npos);
}


TEST(ServicesRun, TheServicesObjectsOutliveASceneLoadAndStartOnce) {
    TempFolder data;
    app::AppOptions options = Headless(data, 1);
    engine::Runtime runtime;
    engine::Input input;
    runtime.AddSystem(input, INT_MIN);
    // Declared after the runtime and the input it is given, so it is destroyed before them.
    app::AppServices services(runtime, options, false, &input);
    // Only the first scene receives the services. The second holds nothing but a level object, so
    // whatever is found after its load must have been carried over.
    runtime.LoadScene("first", [&](engine::Scene& scene) { services.AddToScene(scene); });
    // A few frames let the objects start before the scene changes, and the same number after it
    // would show a second start.
    for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60.0);
    runtime.LoadScene("second", [](engine::Scene& scene) { scene.CreateGameObject("level"); });
    for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60.0);
    EXPECT_NE(runtime.FindObjectOfType<PushManager>(), nullptr);
    EXPECT_NE(runtime.FindObjectOfType<AdsController>(), nullptr);
    EXPECT_NE(runtime.FindObjectOfType<SocialSdkManager>(), nullptr);
    EXPECT_NE(runtime.FindObjectOfType<CrashReportingStarter>(), nullptr);
    EXPECT_NE(runtime.FindObjectOfType<engine::sdk::AttributionComponent>(), nullptr);
    // The pending notifications are asked for once, at start; a count of 2 would mean that the
    // scene load had started the services again.
    EXPECT_EQ(Count(ReadFile(data / "sdk/notifications.jsonl"), "get_pending"), 1u) << "one start, not one per scene";
    EXPECT_EQ(Count(ReadFile(data / "sdk/attribution.jsonl"), "\"call\":\"start\""), 1u);
    runtime.Quit();
}

// The game controller's own events (launch at its start, quit at the run's end) reach the real
// analytics back-ends of the run, once each, launch first.
TEST(ServicesRun, TheGameControllersLaunchAndQuitReachTheAnalyticsBackEnds) {
    TempFolder data;
    EXPECT_EQ(app::RunHeadless(Headless(data, 20), nullptr), 0);
    const std::string events = ReadFile(data / "analytics/event_log.jsonl");
    // The exact counts also guard the comparison of positions below, which means little if one of
    // the events is absent.
    EXPECT_EQ(Count(events, "{\"name\":\"app_opened\""), 1u) << events;
    EXPECT_EQ(Count(events, "{\"name\":\"game_exit\""), 1u) << events;
    EXPECT_LT(events.find("{\"name\":\"app_opened\""), events.find("{\"name\":\"game_exit\"")) << events;
}

// A player's game controller asks the run's ads network for its advertisements; the bot's run
// keeps the stand-in whose counts its report gives.
TEST(ServicesRun, TheGameControllersAdvertisementsComeFromTheAdsNetworkForThePlayerAndTheBot) {
    for (const bool bot : {false, true}) {
        SCOPED_TRACE(bot ? "bot" : "player");
        TempFolder data;
        app::AppOptions options = Headless(data, 2);
        options.autoplay = bot;
        const IGameAds* wired = nullptr;
        const IGameAds* network = nullptr;
        // Both pointers are taken while the scene is being set up, when the controller and the ads
        // network exist. After the run they are only compared, never followed.
        app::RunHeadless(options, nullptr, [&](engine::Scene& scene) {
            if (GameController* game = scene.FindObjectOfType<GameController>(true)) wired = game->Setup().ads;
            network = AdsController::Instance();
        });
        // Without this check, a scene with no game controller and no network would pass, as two
        // null pointers are equal.
        ASSERT_NE(wired, nullptr);
        EXPECT_EQ(wired, network);
    }
}

}  // namespace
}  // namespace pellimo

