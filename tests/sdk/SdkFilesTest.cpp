// The stand-ins' files: JSON lines written whole, a torn last line closed on reopening, the
// notification list kept across starts, a malformed list set aside.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/sdk/AttributionService.h"
#include "engine/sdk/JsonLines.h"
#include "engine/sdk/NotificationService.h"
#include "engine/sdk/SdkDispatcher.h"
#include "engine/sdk/SocialService.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Errors.h"
#include "platform/TempFolder.h"

namespace engine::sdk {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Checks the files and delayed answers of the local services, each test in a temporary folder of
// its own. Restarts are played by building a second object over the same folder, and frames by
// calling Pump on the dispatcher. The clock of the notification tests is a plain number that moves
// when a test changes it, so no test waits for real time.
TEST(JsonLines, ATornLastLineIsClosedBeforeTheNextLine) {
    TempFolder temp;
    const auto path = temp / "calls.jsonl";
    WriteFile(path, "{\"call\":\"a\"}\n{\"call\":\"tor");
    {
        // The inner scope destroys the writer, so the next one has to judge the last line from the
        // file alone.
        JsonLinesFile file(path);
        file.Append("{\"call\":\"b\"}");
        file.Append("{\"call\":\"c\"}");
    }
    EXPECT_EQ(ReadFile(path), "{\"call\":\"a\"}\n{\"call\":\"tor\n{\"call\":\"b\"}\n{\"call\":\"c\"}\n");
    {
        JsonLinesFile again(path);  // a whole last line gets no empty line after it
        again.Append("{\"call\":\"d\"}");
    }
    EXPECT_EQ(ReadFile(path),
              "{\"call\":\"a\"}\n{\"call\":\"tor\n{\"call\":\"b\"}\n{\"call\":\"c\"}\n{\"call\":\"d\"}\n");
}

TEST(JsonLines, StringsEscapeQuotesBackslashesAndControlCharacters) {
    // Newline and tab have short escapes, other control characters become four hex digits, and
    // 0x7f is escaped too.
    EXPECT_EQ(JsonString("a\"b\\c\nd\te\x01\x7f"), "\"a\\\"b\\\\c\\nd\\te\\u0001\\u007f\"");
    // UTF-8 bytes pass through unchanged. They are negative where char is signed, so a plain "less
    // than 0x20" test would wrongly escape them.
    EXPECT_EQ(JsonString("🎁 ünï"), "\"🎁 ünï\"");
}

TEST(JsonLines, AFileThatCannotBeWrittenIsOneErrorNamingIt) {
    TempFolder temp;
    // A regular file stands where a folder is needed, so the path cannot be created whatever the
    // user's permissions.
    WriteFile(temp / "blocker", "a file where the folder should be");
    LogCapture log;
    JsonLinesFile file(temp / "blocker" / "x.jsonl");
    EXPECT_FALSE(file.Append("{}"));
    EXPECT_FALSE(file.Append("{}"));
    // The second failed Append returns false as well but adds no further error to the log.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains("blocker/x.jsonl"));
}

class Notifications : public ::testing::Test {
  protected:
    // Every call gives a new service over the same folder and dispatcher. The clock reads now
    // through the fixture, so changing it moves time for services already built.
    NotificationService Service() {
        return NotificationService(temp.Path(), dispatcher, [this] { return now; });
    }
    NotificationContent Content(const std::string& type, const std::string& body = "b") {
        return {"Pellimo", body, {{"NOTIFICATION_TYPE", type}}};
    }
    TempFolder temp;
    SdkDispatcher dispatcher;
    int64_t now = 1'000'000;
};

TEST_F(Notifications, TheListAnswersAFrameLaterAndSurvivesARestart) {
    {
        NotificationService first = Service();
        first.Initialize();
        EXPECT_EQ(first.Schedule(now + 500, Content("THREE_DAYS_ABSENCE")), 1);
        // Due earlier than the first yet numbered 2: ids follow the order of scheduling, not the
        // due time.
        EXPECT_EQ(first.Schedule(now + 100, Content("ONE_DAY_ABSENCE")), 2);
        first.Cancel(1);
    }
    NotificationService second = Service();
    second.Initialize();
    std::vector<PendingNotification> answer;
    bool answered = false;
    // The callback writes to locals by reference, so they must live until the Pump that runs it.
    second.GetPendingNotifications([&](std::vector<PendingNotification> list) {
        answered = true;
        answer = std::move(list);
    });
    EXPECT_FALSE(answered) << "never inside the call";
    dispatcher.Pump();
    ASSERT_TRUE(answered);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].id, 2);
    EXPECT_EQ(answer[0].content.data.at("NOTIFICATION_TYPE"), "ONE_DAY_ABSENCE");
    // The count goes on from the stored list after a restart: 2 was the last id given, so this is
    // 3.
    EXPECT_EQ(second.Schedule(now + 1, Content("SEVEN_DAYS")), 3) << "ids are never reused";
}

TEST_F(Notifications, DueOnesAreDeliveredAtStartBeforeTheAnswerAndWhileRunning) {
    {
        NotificationService first = Service();
        first.Initialize();
        first.Schedule(now + 10, Content("ONE_DAY_ABSENCE", "soon"));
        first.Schedule(now + 1000, Content("THREE_DAYS_ABSENCE", "later"));
    }
    // The first was due at +10 and is now late; the second still has 980 to go.
    now += 20;
    std::vector<std::string> order;
    NotificationService second = Service();
    // Set before Initialize, so a delivery made during the start is heard too.
    second.onDelivered = [&](const PendingNotification& n) { order.push_back("delivered " + n.content.body); };
    second.Initialize();
    second.GetPendingNotifications([&](std::vector<PendingNotification> list) {
        order.push_back("answer with " + std::to_string(list.size()));
    });
    dispatcher.AddTicker([&] { second.DeliverDue(); });
    dispatcher.Pump();
    // The answer counts 1 because the delivered notification has already left the list.
    EXPECT_EQ(order, (std::vector<std::string>{"delivered soon", "answer with 1"}));
    // Now 1020 past the start, beyond the second one's due time of 1000.
    now += 1000;
    dispatcher.Pump();
    EXPECT_EQ(order.back(), "delivered later");
    EXPECT_TRUE(second.Pending().empty());
    EXPECT_TRUE(Service().Pending().empty());
}

TEST_F(Notifications, AMalformedFileIsKeptAsCorruptWithOneLineNamingIt) {
    WriteFile(temp / "notifications.json", "{\"pending\": [ {\"id\": 1, \"due\": ");
    LogCapture log;
    NotificationService service = Service();
    service.Initialize();
    EXPECT_TRUE(service.Pending().empty());
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
    EXPECT_TRUE(log.Contains("notifications.json is malformed"));
    // The broken bytes are kept exactly, and scheduling afterwards begins a new list in the
    // original file.
    EXPECT_EQ(ReadFile(temp / "notifications.json.corrupt"), "{\"pending\": [ {\"id\": 1, \"due\": ");
    service.Schedule(now + 5, Content("ONE_DAY_ABSENCE"));
    EXPECT_EQ(ReadPendingNotifications(temp.Path(), nullptr)->size(), 1u);
}

TEST(LocalTimes, IsoTimeCarriesTheZonesOffsetAndControlCharactersAreEscaped) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; afterwards old is only tested
    // for null.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    EXPECT_EQ(LocalIsoTime(1805052600), "2027-03-14T15:30:00-04:00");  // the day clocks go forward
    // The two instants are 86400 s apart, yet the wall clock differs by 25 hours, as an hour is
    // skipped between them.
    EXPECT_EQ(LocalIsoTime(1804966200), "2027-03-13T14:30:00-05:00");
    if (old) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    // Backslashes are doubled, so a literal \n in the text cannot be mistaken for an escaped
    // newline.
    EXPECT_EQ(EscapeControl("a\tb\nc\\d\x1b"), "a\\tb\\nc\\\\d\\x1b");
}

TEST(Attribution, StartIsRefusedUntilItsComponentIsOnASceneObjectAndTheTokenIsMasked) {
    TempFolder temp;
    Runtime runtime;
    AttributionService service(temp.Path());
    AttributionConfig config{"abcdef123456", AttributionEnvironment::PRODUCTION, AttributionLogLevel::SUPPRESS, true};
    EXPECT_THROW(service.Start(config), InvalidOperationError);
    EXPECT_FALSE(service.IsStarted());
    runtime.LoadScene("s", [](Scene& scene) { scene.CreateGameObject("Attribution").AddComponent<AttributionComponent>(); });
    service.Start(config);
    EXPECT_TRUE(service.IsStarted());
    const std::string calls = ReadFile(temp / "sdk/attribution.jsonl");
    // Searches the whole file, so a trace of the refused first Start would be found as well. Of
    // the 12 characters 8 become stars and the last 4 stay.
    EXPECT_EQ(calls.find("abcdef"), std::string::npos) << calls;
    EXPECT_NE(calls.find("{\"call\":\"start\",\"app_token\":\"********3456\",\"environment\":\"production\","
                         "\"log_level\":\"suppress\",\"send_in_background\":true}\n"),
              std::string::npos)
        << calls;
    // Too short to keep four characters, so nothing of it is shown.
    EXPECT_EQ(MaskToken("abc"), "***");
}

TEST(Social, InitialisingCompletesAFrameLater) {
    TempFolder temp;
    SdkDispatcher dispatcher;
    SocialService social(temp.Path(), dispatcher);
    int done = 0;
    social.Init([&] { ++done; });
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(done, 0);
    dispatcher.Pump();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(done, 1);
    // A further frame shows that the completion is not repeated.
    dispatcher.Pump();
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace engine::sdk
