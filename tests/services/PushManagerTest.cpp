// The reminders' due times inside the daytime window, what a second start replaces and keeps,
// and delivery at start.
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/sdk/SdkDispatcher.h"
#include "platform/TempFolder.h"
#include "services/PushManager.h"
#include "services/ScopedZone.h"
#include "storage/PlayerProgressRepository.h"

namespace pellimo {
namespace {

using engine::sdk::PendingNotification;

// Plays successive starts of the game against one temporary folder. Each Launch builds a new
// repository, notification service and runtime, so whatever a later start knows of an earlier one
// has come through that folder. The dispatcher and the list of delivered bodies live on across
// launches, and the clock stands still at the time passed in.
class PushFixture : public ::testing::Test {
  protected:
    PushFixture() : zone(testing_support::kEasternZone) {}

    // One start of the game at `now`: the push manager's start, and the frame after it.
    void Launch(int64_t now) {
        // The old runtime goes first because its PushManager was given raw pointers to the service
        // and the repository, which are replaced next.
        runtime.reset();
        service.reset();
        repo = std::make_unique<PlayerProgressRepository>(temp / "saves");
        service = std::make_unique<engine::sdk::NotificationService>(temp.Path(), dispatcher, [now] { return now; });
        // Hooked up before the first frame, so reminders delivered during start are recorded as
        // well.
        service->onDelivered = [this](const PendingNotification& n) { delivered.push_back(n.content.body); };
        runtime = std::make_unique<engine::Runtime>();
        runtime->AddSystem(dispatcher, 0);
        // The manager and the service get the same fixed time. The last function replaces the
        // choice of message with a constant 4, which makes the delivered text predictable.
        PushManagerSetup setup{repo.get(), service.get(), [now] { return now; }, [](int) { return 4; }};
        runtime->LoadScene("s", [&](engine::Scene& scene) {
            scene.CreateGameObject("PushManager").AddComponent<PushManager>(setup);
        });
        runtime->Frame(1.0 / 60.0);  // start: the list is asked for
        runtime->Frame(1.0 / 60.0);  // its answer
        // The dispatcher outlives this runtime and is added to a new one at the next launch.
        runtime->RemoveSystem(dispatcher);
    }
    // Gives the first match, or -1 when no reminder of the type is pending, a value no expected
    // time equals. at() throws if a notification carries no type.
    int64_t DueOf(const char* type) const {
        for (const PendingNotification& n : service->Pending())
            if (n.content.data.at("NOTIFICATION_TYPE") == type) return n.dueUnixSeconds;
        return -1;
    }
    // Each comparison adds 0 or 1, so duplicates left by a second start show up as 2.
    int CountOf(const char* type) const {
        int count = 0;
        for (const PendingNotification& n : service->Pending()) count += n.content.data.at("NOTIFICATION_TYPE") == type;
        return count;
    }

    // Declared first, so the zone is set before the other members are built and restored after
    // they are gone.
    testing_support::ScopedZone zone;
    testing_support::TempFolder temp;
    engine::sdk::SdkDispatcher dispatcher;
    std::unique_ptr<PlayerProgressRepository> repo;
    std::unique_ptr<engine::sdk::NotificationService> service;
    // Declared after the repository and the service, so it is destroyed before them, just as
    // Launch does by hand.
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<std::string> delivered;
};

struct StartCase {
    const char* name;
    int64_t start;  // local start time as Unix seconds
    // Expected due times, also in Unix seconds.
    int64_t oneDay, threeDays, sevenDays;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class PushTimes : public PushFixture, public ::testing::WithParamInterface<StartCase> {};

// Checks the pending reminders and the stored seconds against the same values. At0800 traced:
// 1812628800 plus 86400 is 08:00 the next day, before the window, so 3600 more gives 1812718800,
// or 09:00. At220001 lands one second past the window and moves on 39599 seconds to the following
// 09:00, 1812805200.
TEST_P(PushTimes, DueTimesAndStoredSecondsFollowTheWindow) {
    const StartCase& c = GetParam();
    Launch(c.start);
    EXPECT_EQ(DueOf("ONE_DAY_ABSENCE"), c.oneDay);
    EXPECT_EQ(DueOf("THREE_DAYS_ABSENCE"), c.threeDays);
    EXPECT_EQ(DueOf("SEVEN_DAYS"), c.sevenDays);
    EXPECT_EQ(repo->OneDayPushLaunchTime(), c.oneDay);
    EXPECT_EQ(repo->ThreeDaysPushLaunchTime(), c.threeDays);
    EXPECT_EQ(repo->SevenDaysPushLaunchTime(), c.sevenDays);
}

// Local times in America's eastern zone (EDT, -04:00, unless said).
INSTANTIATE_TEST_SUITE_P(
    Starts, PushTimes,
    ::testing::Values(
        // 2027-06-10 08:00 -> the next mornings at 09:00
        StartCase{"At0800", 1812628800, 1812718800, 1812891600, 1813237200},
        // 15:30 -> 15:30 one, three and seven days later
        StartCase{"At1530", 1812655800, 1812742200, 1812915000, 1813260600},
        // 22:00:00 is inside: the next day at 22:00:00
        StartCase{"At220000", 1812679200, 1812765600, 1812938400, 1813284000},
        // 22:00:01 is past the window: two calendar days later at 09:00
        StartCase{"At220001", 1812679201, 1812805200, 1812978000, 1813323600},
        // 2027-03-13 15:30 EST: the one-day reminder is 15:30 EDT on the day clocks go forward, 23 h later
        StartCase{"OverTheClockChange", 1804969800, 1805052600, 1805225400, 1805571000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PushFixture, ASecondStartReplacesTheAbsenceRemindersAndKeepsOneSevenDays) {
    Launch(1812655800);
    const int64_t sevenDays = DueOf("SEVEN_DAYS");
    // An hour later, at 16:30 local time: still inside the window, so the new one-day reminder
    // moves by exactly 3600 seconds.
    Launch(1812655800 + 3600);
    EXPECT_EQ(CountOf("ONE_DAY_ABSENCE"), 1);
    EXPECT_EQ(CountOf("THREE_DAYS_ABSENCE"), 1);
    EXPECT_EQ(CountOf("SEVEN_DAYS"), 1);
    EXPECT_EQ(DueOf("ONE_DAY_ABSENCE"), 1812742200 + 3600);
    EXPECT_EQ(DueOf("SEVEN_DAYS"), sevenDays) << "scheduled once per installation";
    EXPECT_EQ(repo->SevenDaysPushLaunchTime(), sevenDays);
    for (const PendingNotification& n : service->Pending()) EXPECT_EQ(n.content.title, "Pellimo");
}

TEST_F(PushFixture, DueRemindersAreDeliveredAtStartAndAnUnknownTypeStays) {
    Launch(1812655800);
    engine::sdk::NotificationContent odd{"Pellimo", "from an older build", {{"NOTIFICATION_TYPE", "WEEKEND"}}};
    // Ten days ahead, so it is not yet due at the second start and must still be pending there.
    service->Schedule(1812655800 + 10 * 86400, odd);
    Launch(1812742200 + 60);  // a day later: the one-day reminder is due
    // Only the one-day reminder is due by now; the three-day, seven-day and WEEKEND ones lie
    // further ahead. Fatal, because the next line reads the first element.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], "Want to relax? \xF0\x9F\x98\x8A Pellimo! \xF0\x9F\x98\x8D") << "body 4 of the six";
    int weekend = 0;
    for (const PendingNotification& n : service->Pending()) weekend += n.content.data.at("NOTIFICATION_TYPE") == "WEEKEND";
    EXPECT_EQ(weekend, 1);
}

TEST(PushRules, DaysPerTypeAndTheWindowsEdges) {
    EXPECT_EQ(PushManager::NotificationTypeToDays(NotificationType::ONE_DAY_ABSENCE), 1);
    EXPECT_EQ(PushManager::NotificationTypeToDays(NotificationType::THREE_DAYS_ABSENCE), 3);
    EXPECT_EQ(PushManager::NotificationTypeToDays(NotificationType::SEVEN_DAYS), 7);
    try {
        // A value with no day count must throw rather than return a default; FAIL is reached only
        // if nothing was thrown.
        PushManager::NotificationTypeToDays(static_cast<NotificationType>(3));
        FAIL() << "no error";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "type");
    }
    const testing_support::ScopedZone zone(testing_support::kEasternZone);
    // The last day of December, so a step to the next day has to carry into the month and the
    // year.
    auto at = [](int h, int m, int s) { return engine::LocalDateTime{2027, 12, 31, h, m, s}; };
    auto same = [](const engine::LocalDateTime& a, const engine::LocalDateTime& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
               a.second == b.second;
    };
    // Both edges belong to the window: 09:00:00 and 22:00:00 come back unchanged, while 08:59:59
    // moves up to 09:00:00 on the same day.
    EXPECT_TRUE(same(PushManager::ConstraintTime(at(8, 59, 59)), at(9, 0, 0)));
    EXPECT_TRUE(same(PushManager::ConstraintTime(at(9, 0, 0)), at(9, 0, 0)));
    EXPECT_TRUE(same(PushManager::ConstraintTime(at(22, 0, 0)), at(22, 0, 0)));
    EXPECT_TRUE(same(PushManager::ConstraintTime(at(23, 30, 0)), (engine::LocalDateTime{2028, 1, 1, 9, 0, 0})))
        << "past the window on the year's last day: the new year's first morning";
}

}  // namespace
}  // namespace pellimo
