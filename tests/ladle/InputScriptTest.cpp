// The pointer script: its lines, its faults (file, line and text; exit 2), replaying by unscaled
// time in screen pixels, and a headless run with a script replaying to the same report.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "engine/core/Errors.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"

namespace pellimo {
namespace {

using engine::PointerPhase;
using engine::ScriptedInput;

std::filesystem::path TempDir() {
    char pattern[] = "/tmp/pellimo-input-script-XXXXXX";
    return mkdtemp(pattern);
}

TEST(InputScript, GoodLinesBecomeEventsInOrder) {
    const ScriptedInput s = ScriptedInput::Parse(
        "# a drag\n"
        "0 down 0.5 0.25\n"
        "\n"
        "  0.5\tmove 1 0  \r\n"
        "0.5 move 0 1\n"
        "2.25 up\n"
        "3 down 0.1 0.9",
        "drag.txt");
    const auto& e = s.Events();
    ASSERT_EQ(e.size(), 5u);
    struct Expect {
        double seconds;
        PointerPhase phase;
        float x, y;
        int line;
    };
    const Expect expected[] = {{0.0, PointerPhase::DOWN, 0.5f, 0.25f, 2},
                               {0.5, PointerPhase::MOVE, 1.0f, 0.0f, 4},
                               {0.5, PointerPhase::MOVE, 0.0f, 1.0f, 5},
                               {2.25, PointerPhase::UP, 0.0f, 1.0f, 6},
                               {3.0, PointerPhase::DOWN, 0.1f, 0.9f, 7}};
    for (size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].seconds, expected[i].seconds);
        EXPECT_EQ(e[i].phase, expected[i].phase);
        EXPECT_EQ(e[i].fraction, engine::Vector2(expected[i].x, expected[i].y));
        EXPECT_EQ(e[i].line, expected[i].line);
    }
}

TEST(InputScript, ABadLineNamesFileLineAndText) {
    const char* bad[] = {
        "0.1 jump 0.5 0.5",
        "abc down 0.5 0.5",
        "-1 down 0.5 0.5",
        "0.1 down 0.5",
        "0.1 down 0.5 0.5 0.5",
        "0.1 move 1.5 0.5",
        "0.1 move 0.5 -0.1",
        "0.1 up 0.5 0.5",
        "0.1 move x 0.5",
        "nan up",
        "inf up",
        "0.1",
        "0.05 down 0 0",  // before the previous line's 0.1
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        const std::string text = std::string("0.1 down 0.5 0.5\n") + line + "\n";
        try {
            ScriptedInput::Parse(text, "moves.txt");
            ADD_FAILURE() << "accepted";
        } catch (const engine::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("moves.txt:2: bad input event '" +
                                                 std::string(line) + "'"),
                      std::string::npos)
                << e.what();
        }
    }
}

// A landing while the finger is down, or a lift while it is up, would be dropped by the game
// without a word (and a dropped landing's position would become the next lift's): refused.
TEST(InputScript, ALandingOnADownFingerOrALiftOfNoneIsRefused) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"0.1 down 0.5 0.5\n0.2 move 0.6 0.6\n0.3 down 0.2 0.2\n", "moves.txt:3: bad input event '0.3 down 0.2 0.2': the finger is already down (since line 1)"},
        {"0.1 up\n", "moves.txt:1: bad input event '0.1 up': the finger is not down"},
        {"0.1 down 0.5 0.5\n0.2 up\n0.3 up\n", "moves.txt:3: bad input event '0.3 up': the finger is not down"},
        // Keys the same way, each key on its own.
        {"0.1 key C down\n0.2 key L down\n0.3 key C down\n", "moves.txt:3: bad input event '0.3 key C down': the key is already down (since line 1)"},
        {"0.1 key C down\n0.2 key P up\n", "moves.txt:2: bad input event '0.2 key P up': the key is not down"},
        {"0.1 key c down\n", "moves.txt:1: bad input event '0.1 key c down': 'c' names no key (A to Z, LEFT, SPACE, ...)"},
        {"0.1 key C\n", "moves.txt:1: bad input event '0.1 key C': expected '<seconds> key NAME down' or '<seconds> key NAME up'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ScriptedInput::Parse(c.text, "moves.txt");
            ADD_FAILURE() << "accepted";
        } catch (const engine::FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.says);
        }
    }
    // A move while the finger is up only places the pointer: still good.
    EXPECT_EQ(ScriptedInput::Parse("0.1 move 0.5 0.5\n0.2 down 0.5 0.5\n0.3 up\n", "moves.txt").Events().size(), 3u);
}

// Frames of 1/60 s: an event is delivered at the start of the first frame whose unscaled time has
// reached it, in pixels with the origin at the top-left.
TEST(InputScript, EventsArriveByUnscaledTimeInScreenPixels) {
    engine::Screen::SetSize(540, 960);
    engine::Runtime runtime;
    engine::Input input;
    runtime.AddSystem(input, 0);
    ScriptedInput script =
        ScriptedInput::Parse("0.05 down 0.25 0.25\n0.1 move 0.5 0.75\n0.1 up\n", "s.txt");
    input.AddSource(script);
    engine::Time::SetTimeScale(0.0f);  // game time stopped: the script still runs
    std::vector<int> downFrames, upFrames;
    for (int frame = 1; frame <= 10; ++frame) {
        runtime.Frame(1.0 / 60.0);
        if (input.PointerPressedThisFrame()) {
            downFrames.push_back(frame);
            EXPECT_EQ(input.PointerPosition(), engine::Vector2(135.0f, 720.0f));
        }
        if (input.PointerReleasedThisFrame()) {
            upFrames.push_back(frame);
            EXPECT_EQ(input.PointerPosition(), engine::Vector2(270.0f, 240.0f));
        }
    }
    EXPECT_EQ(downFrames, std::vector<int>{3});  // 3/60 s = 0.05 s
    EXPECT_EQ(upFrames, std::vector<int>{6});
    EXPECT_TRUE(script.Finished());
}

// Keys on the same clock: held from their down's frame to their up's, pressed only in the first.
TEST(InputScript, KeysGoDownAndUpOnTheirFrames) {
    engine::Runtime runtime;
    engine::Input input;
    runtime.AddSystem(input, 0);
    ScriptedInput script = ScriptedInput::Parse("0.05 key C down\n0.05 key P down\n0.1 key P up\n0.15 key C up\n", "k.txt");
    input.AddSource(script);
    std::string seen;  // per frame: C held, P pressed
    for (int frame = 1; frame <= 10; ++frame) {
        runtime.Frame(1.0 / 60.0);
        seen += input.GetKey(engine::Key::C) ? "C" : "-";
        seen += input.GetKeyDown(engine::Key::P) ? "P " : "- ";
    }
    EXPECT_EQ(seen, "-- -- CP C- C- C- C- C- -- -- ");
    EXPECT_TRUE(script.Finished());
}

TEST(InputScript, TheProgramRefusesABadScriptWithExitTwo) {
    const std::filesystem::path dir = TempDir();
    const std::string path = (dir / "bad.txt").string();
    std::ofstream(path) << "0 down 0.5 0.5\n0.5 fling 0.5 0.6\n";
    const ProgramRun run = PellimoErr("--headless --no-loading-screen --frames 5 --data-dir " +
                                      (dir / "data").string() + " --input-script " + path);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output,
              "pellimo: " + path +
                  ":2: bad input event '0.5 fling 0.5 0.6': expected '<seconds> down <x> <y>', "
                  "'<seconds> move <x> <y>', '<seconds> up', '<seconds> tap NAME', "
                  "'<seconds> key NAME down|up', '<seconds> background' or '<seconds> foreground'\n");
    const ProgramRun missing =
        PellimoErr("--headless --no-loading-screen --frames 5 --input-script " + (dir / "none.txt").string());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("none.txt"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "refused before anything is written";
    std::filesystem::remove_all(dir);
}

TEST(InputScript, AHeadlessRunWithAScriptReplaysToTheSameReport) {
    const std::filesystem::path dir = TempDir();
    const std::string path = (dir / "drag.txt").string();
    std::ofstream(path)
        << "0.2 down 0.5 0.2\n0.3 move 0.52 0.3\n0.4 move 0.6 0.4\n0.5 move 0.4 0.45\n"
           "0.6 move 0.4 0.3\n0.7 up\n";
    auto run = [&](int i) {
        const ProgramRun r =
            PellimoOut("--headless --no-loading-screen --frames 90 --seed 4 --report - --input-script " + path +
                       " --data-dir " + (dir / ("data" + std::to_string(i))).string());
        EXPECT_EQ(r.exitCode, 0);
        return nlohmann::json::parse(r.output);
    };
    const nlohmann::json a = run(1);
    const nlohmann::json b = run(2);
    EXPECT_EQ(a, b);
    const nlohmann::json still =
        nlohmann::json::parse(PellimoOut("--headless --no-loading-screen --frames 90 --seed 4 --report - --data-dir " +
                                         (dir / "data3").string())
                                  .output);
    ASSERT_TRUE(a.contains("ladle"));
    EXPECT_FALSE(a["ladle"]["crashed"].get<bool>());
    EXPECT_EQ(a["ladle"]["humansInHolder"], 0);
    // The drag moved the ladle off its start pose; without the script it stays there.
    EXPECT_NE(a["ladle"]["position"], still["ladle"]["position"]);
    // (Level 1 starts the ladle on the field, ladle/positions/FieldStart.json.)
    EXPECT_EQ(still["ladle"]["position"][2].get<double>(), nlohmann::json(1.9f).get<double>());
    std::filesystem::remove_all(dir);
}

// Fast reversals for 50 s: every tick of a reversal snaps the ladle round; the run ends without an
// error and with a finite pose, whatever the seed and level.
TEST(InputScript, ViolentReversalsLeaveAFinitePoseAndNoErrors) {
    const std::filesystem::path dir = TempDir();
    const std::string path = (dir / "reversals.txt").string();
    {
        std::ofstream out(path);
        out << "0.1 down 0.5 0.5\n";
        for (int i = 0; i < 500; ++i) {
            out << 0.2 + 0.1 * i << " move " << (i % 2 ? 0.9 : 0.1) << " "
                << ((i / 2) % 2 ? 0.8 : 0.2) << "\n";
        }
        out << "50.5 up\n";
    }
    for (int level : {1, 5}) {
        for (int seed : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(level) + "/" + std::to_string(seed));
            const ProgramRun r = PellimoOut(
                "--headless --no-loading-screen --frames 3060 --level " + std::to_string(level) + " --seed " +
                std::to_string(seed) + " --report - --input-script " + path + " --data-dir " +
                (dir / ("d" + std::to_string(level * 10 + seed))).string());
            ASSERT_EQ(r.exitCode, 0);
            const nlohmann::json report = nlohmann::json::parse(r.output);
            EXPECT_EQ(report["errors"], 0);
            for (const auto& v : report["ladle"]["position"])
                EXPECT_TRUE(v.is_number_float());  // NaN is written as null
            for (const auto& v : report["ladle"]["rotation"]) EXPECT_TRUE(v.is_number_float());
            EXPECT_NEAR(report["ladle"]["position"][1].get<double>(), 0.029, 1e-6)
                << "never leaves its height";
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pellimo
