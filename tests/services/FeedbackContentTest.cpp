// The sound and vibration content: the shipped assets read whole; each fault named by file,
// field and value, by the reader and by `pellimo --check-content`.
#include <gtest/gtest.h>

#include <string>

#include "services/FeedbackContent.h"
#include "support/ContentCopy.h"
#include "support/ProgramRun.h"

namespace {

using namespace pellimo;
using testsupport::ContentCopy;

// Joins the errors into one text, one line each, to serve as the failure message. An empty list
// gives an empty string.
std::string Lines(const ContentErrors& errors) {
    std::string text;
    for (const ContentError& e : errors) text += e.ToLine() + "\n";
    return text;
}

// Runs the reader over the real assets and walks the same field and name tables the code uses, so
// an entry added to either table is checked here without a new test line.
TEST(FeedbackContent, TheShippedSoundsAndVibrationsReadWhole) {
    ContentErrors errors;
    const FeedbackContent content = ReadFeedbackContent(testsupport::kShippedContent, errors);
    EXPECT_TRUE(errors.empty()) << Lines(errors);
    for (const SoundConfigField& field : kSoundConfigFields) {
        // Each table entry carries a pointer to member, which picks that effect's clip settings
        // out of the shared config.
        const SoundClipConfig& clip = (*content.sound).*field.member;
        // Stops the test on a null clip, since the next line dereferences it.
        ASSERT_TRUE(clip.clip) << field.name;
        EXPECT_GT(clip.clip->FrameCount(), 0u) << field.name;
        EXPECT_GT(clip.volume, 0.0f) << field.name;
    }
    // The exact count catches an extra or missing vibration. The loop below then looks up each
    // name with at(), which throws if a name is absent.
    ASSERT_EQ(content.vibrations.size(), 7u);
    for (const char* name : kVibrationNames) {
        ASSERT_TRUE(content.vibrations.at(name)) << name;
        EXPECT_GT(content.vibrations.at(name)->milliseconds, 0) << name;
    }
}

// Each case damages one field of an otherwise whole content folder, reads that folder and demands
// one error with the expected wording. Because the rest is sound, a second error would mean that
// one fault is reported twice or spills over to other fields.
TEST(FeedbackContent, EachFaultNamesFileFieldAndValue) {
    struct Case {
        const char* rel;
        const char* field;
        nlohmann::json value;
        // Matched as a prefix, so a case may stop early: the loudness case pins only the field's
        // name, and the sleep case for Android stops at "from 0" without fixing the upper bound.
        const char* line;  // the expected line, after the content folder
    };
    // The clip faults differ in kind: a path with no file behind it, a path that climbs out of the
    // folder with "..", and a path to a file that exists inside the folder but is JSON rather than
    // sound. The volumes lie on both sides of the range 0 to 1.
    const Case cases[] = {
        {"sounds/SoundConfig.json", "humanReachExit", {{"clip", "sounds/gone.wav"}, {"volume", 0.5}},
         "sounds/SoundConfig.json: humanReachExit.clip = \"sounds/gone.wav\": no such sound file"},
        {"sounds/SoundConfig.json", "goldHumanReachTarget", {{"clip", "sounds/goldHumanReachTarget.wav"}, {"volume", 1.5}},
         "sounds/SoundConfig.json: goldHumanReachTarget.volume = 1.5: a volume is from 0 to 1"},
        {"sounds/SoundConfig.json", "bonusLevelTitleBurst", {{"clip", "sounds/bonusLevelTitleBurst.wav"}, {"volume", -0.1}},
         "sounds/SoundConfig.json: bonusLevelTitleBurst.volume = -0.1: a volume is from 0 to 1"},
        {"sounds/SoundConfig.json", "openGiftPreviewScreen", {{"clip", "../content/sounds/openGiftPreviewScreen.wav"}},
         "sounds/SoundConfig.json: openGiftPreviewScreen.clip = \"../content/sounds/openGiftPreviewScreen.wav\": "
         "expected the path of a WAV file inside the content folder"},
        {"sounds/SoundConfig.json", "openGetRewardScreen", {{"clip", "sounds/SoundConfig.json"}},
         "sounds/SoundConfig.json: openGetRewardScreen.clip = \"sounds/SoundConfig.json\": not a WAV file the game can play"},
        {"sounds/SoundConfig.json", "humanReachExit", {{"clip", "sounds/humanReachExit.wav"}, {"loudness", 2}},
         "sounds/SoundConfig.json: humanReachExit.loudness"},
        {"vibration/Vibration_WinScreen.json", "milliseconds", -5,
         "vibration/Vibration_WinScreen.json: milliseconds = -5: milliseconds are from 0 to 9223372036854775807"},
        {"vibration/Vibration_GiftOpen.json", "millisecondsSleepAndroid", -1,
         "vibration/Vibration_GiftOpen.json: millisecondsSleepAndroid = -1: milliseconds are from 0"},
        {"vibration/Vibration_GiftOpen.json", "millisecondsSleepIOS", 2.5,
         "vibration/Vibration_GiftOpen.json: millisecondsSleepIOS = 2.5: expected a whole number of milliseconds"},
        {"vibration/Vibration_HumamCollect.json", "iOSFeedbackType", "Buzz",
         "vibration/Vibration_HumamCollect.json: iOSFeedbackType = \"Buzz\": expected one of Selection"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        ContentCopy copy("feedback");
        copy.Patch(c.rel, {{c.field, c.value}});
        ContentErrors errors;
        ReadFeedbackContent(copy.Dir(), errors);
        // generic_string() writes forward slashes on every platform, which the expected line needs
        // to match.
        const std::string expected = copy.Dir().generic_string() + "/" + c.line;
        // Must be fatal: errors[0] below needs an element. A failure here also ends the loop, so
        // later cases do not run.
        ASSERT_EQ(errors.size(), 1u) << c.line << "\n" << Lines(errors);
        // rfind with start position 0 can match only at the beginning, so this asks whether the
        // line starts with the expected text.
        EXPECT_EQ(errors[0].ToLine().rfind(expected, 0), 0u) << errors[0].ToLine();
    }
}

// Takes away one vibration file and one sound file, then runs the program itself twice. The
// vibration is reported under its own path, while the lost sound is reported at the config field
// that refers to it. Both must appear in the same check output, so the checker may not stop at the
// first fault.
TEST(FeedbackContent, AMissingFileIsNamedAndTheCheckerAndStartUpRefuseIt) {
    ContentCopy copy("feedback");
    std::filesystem::remove(copy.Dir() / "vibration/Vibration_CoinsOnWinScreen.json");
    std::filesystem::remove(copy.Dir() / "sounds/addCoinLevelCompleteScreen.wav");
    const std::string dir = copy.Dir().generic_string();
    const pellimo::ProgramRun check = pellimo::Pellimo("--check-content " + dir);
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.output.find(dir + "/vibration/Vibration_CoinsOnWinScreen.json: file not found"), std::string::npos)
        << check.output;
    EXPECT_NE(check.output.find(dir + "/sounds/SoundConfig.json: addCoinLevelCompleteScreen.clip = "
                                      "\"sounds/addCoinLevelCompleteScreen.wav\": no such sound file"),
              std::string::npos)
        << check.output;
    // Gives the start-up run a data folder of its own, apart from the content copy.
    const testing_support::TempFolder data;
    const pellimo::ProgramRun run = pellimo::Pellimo("--headless --frames 2 --content-dir " + dir +
                                                     " --data-dir " + data.Path().string());
    // An ordinary start must refuse the damaged content too, with the same exit code as the
    // checker.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Vibration_CoinsOnWinScreen.json: file not found"), std::string::npos) << run.output;
}

// Every asset reader shares one file reader: a file nested past the content's depth limit, or one
// that is not JSON, is one fault naming the file, whichever reader meets it.
TEST(FeedbackContent, ABrokenFileIsOneFaultNamingItInEveryReader) {
    struct Case {
        const char* rel;
        std::string text;
        const char* message;
    };
    // The first text is balanced, well-formed JSON with 100 nested arrays, so only the limit of 64
    // levels can refuse it. The second breaks off after a colon; its message is pinned only up to
    // the common opening, leaving the parser's detail free.
    const Case cases[] = {
        {"vibration/Vibration_WinScreen.json", std::string(100, '[') + std::string(100, ']'),
         "not valid JSON: nests arrays or objects deeper than 64 levels"},
        {"sounds/SoundConfig.json", "{\"humanReachExit\": ", "not valid JSON: "},
    };
    for (const Case& c : cases) {
        ContentCopy copy("feedback");
        copy.Write(c.rel, c.text);
        ContentErrors errors;
        ReadFeedbackContent(copy.Dir(), errors);
        // One error for the whole file: an unreadable sound config must not add a further fault
        // for each clip it failed to supply.
        ASSERT_EQ(errors.size(), 1u) << c.rel << "\n" << Lines(errors);
        EXPECT_EQ(errors[0].ToLine().rfind((copy.Dir() / c.rel).generic_string() + ": " + c.message, 0), 0u)
            << errors[0].ToLine();
    }
}

}  // namespace
