// PushManager: cancelling and scheduling the reminders inside the daytime window.
#include "services/PushManager.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <random>

namespace pellimo {
namespace {

// Seconds since midnight of a local time, for the window's comparisons.
int SecondOfDay(const engine::LocalDateTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

// The same fields, normalised by the calendar (day 32 becomes the next month's first).
engine::LocalDateTime Normalised(const engine::LocalDateTime& t) {
    // The trip through Unix seconds does the carrying, so callers may simply add to `day` without
    // knowing the month's length.
    return engine::WallClock::ToLocal(engine::WallClock::FromLocal(t));
}

}  // namespace

const char* const PushManager::SEVEN_DAYS_MESSAGE =
    "\xF0\x9F\x8E\x81 Humans have prepared a gift for you: 500 coins! Hurry up!\xE2\x8C\x9A";

// A caller's own randomIndex is kept. The default holds its generator through a shared pointer, so
// copies of the function continue one sequence instead of each repeating it.
PushManager::PushManager(PushManagerSetup setup) : setup_(std::move(setup)) {
    if (!setup_.randomIndex) {
        auto generator = std::make_shared<std::mt19937_64>(engine::Random::Seed());
        setup_.randomIndex = [generator](int count) {
            // The distribution includes both ends, hence count - 1: six bodies give 0 to 5. The
            // count must be at least 1.
            return static_cast<int>(std::uniform_int_distribution<int>(0, count - 1)(*generator));
        };
    }
}

// The bodies must be filled before a reminder is scheduled with an empty message, since
// GetPushMessage picks from this list.
void PushManager::Awake() {
    notifications_ = {
        "\xE2\x8C\x9A Hurry up to collect all humans before they run away! \xF0\x9F\x98\xB2",
        "Humans run away, hurry up to collect them! \xF0\x9F\x98\x9C",
        "Can you collect all humans before they run away? \xF0\x9F\x98\x9C",
        "Swipe up, swipe down - and all humans are collected.\xF0\x9F\x91\x86 Can you do that?",
        "Want to relax? \xF0\x9F\x98\x8A Pellimo! \xF0\x9F\x98\x8D",
        "1000+ new levels await you in Pellimo 3D! \xF0\x9F\x98\xB2",
    };
}

void PushManager::Start() {
    engine::DontDestroyOnLoad(&gameObject());
    InitNotificationService();
}

int64_t PushManager::Now() const { return setup_.now ? setup_.now() : engine::WallClock::UnixSeconds(); }

// Scheduling hangs on the pending list: the service is made ready, asked for what is pending, and
// its answer drives InitialiseNotifications. Without a service nothing is scheduled and no due
// time is stored from here.
void PushManager::InitNotificationService() {
    if (!setup_.service) return;
    setup_.service->InitializePlatform();
    if (!setup_.service->IsInitialized()) setup_.service->Initialize();
    setup_.service->GetPendingNotifications(
        [this](std::vector<engine::sdk::PendingNotification> pending) { InitialiseNotifications(pending); });
}

void PushManager::InitialiseNotifications(const std::vector<engine::sdk::PendingNotification>& pending) {
    for (const engine::sdk::PendingNotification& n : pending) {
        const auto found = n.content.data.find(NOTIFICATION_TYPE);
        const std::optional<NotificationType> type =
            found == n.content.data.end() ? std::nullopt : ParseExactName<NotificationType>(found->second);
        if (!type) {
            // Only this game schedules here; an entry it cannot name is left alone, and said once.
            engine::Log::Warning("pending notification " + std::to_string(n.id) + " has " +
                                 (found == n.content.data.end() ? std::string("no NOTIFICATION_TYPE")
                                                                : "the unknown type '" + found->second + "'") +
                                 "; left in place");
            continue;
        }
        // A pending SEVEN_DAYS entry is kept, because it is scheduled only once and would not be
        // replaced below.
        if (*type == NotificationType::ONE_DAY_ABSENCE || *type == NotificationType::THREE_DAYS_ABSENCE)
            setup_.service->Cancel(n.id);
    }
    ScheduleNotification(NotificationType::ONE_DAY_ABSENCE, "");
    ScheduleNotification(NotificationType::THREE_DAYS_ABSENCE, "");
    // Zero means no due time was ever stored. SaveNotificationTime writes one during the first
    // scheduling, which closes this branch for later starts. Without storage that could not be
    // remembered, so the reminder is not scheduled.
    if (setup_.storage && setup_.storage->SevenDaysPushLaunchTime() == 0)
        ScheduleNotification(NotificationType::SEVEN_DAYS, SEVEN_DAYS_MESSAGE);
}

// Adds the type's days to the local time, then moves the result into the window. One day after 30
// January 23:30 is 31 January 23:30, which is past 22:00, so the reminder is due on 1 February at
// 09:00.
void PushManager::ScheduleNotification(NotificationType type, const std::string& message) {
    engine::LocalDateTime later = engine::WallClock::ToLocal(Now());
    later.day += NotificationTypeToDays(type);
    const engine::LocalDateTime due = ConstraintTime(Normalised(later));
    SaveNotificationTime(type, due);
    engine::sdk::NotificationContent content;
    content.title = TITLE;
    content.body = message.empty() ? GetPushMessage() : message;
    // The type's name goes into the payload because InitialiseNotifications reads it back at a
    // later start to decide what to cancel.
    content.data[NOTIFICATION_TYPE] = std::string(NameOf(type, "type"));
    if (setup_.service) setup_.service->Schedule(engine::WallClock::FromLocal(due), content);
}

int32_t PushManager::NotificationTypeToDays(NotificationType type) {
    switch (type) {
    case NotificationType::ONE_DAY_ABSENCE: return 1;
    case NotificationType::THREE_DAYS_ABSENCE: return 3;
    case NotificationType::SEVEN_DAYS: return 7;
    }
    throw engine::ArgumentOutOfRangeError("type", "no NotificationType has the value " +
                                                      std::to_string(static_cast<int32_t>(type)));
}

// Both ends of the window count as inside: 22:00:00 stays, 22:00:01 moves to 09:00 the next day.
// An early time such as 05:00 moves to 09:00 of the same day.
engine::LocalDateTime PushManager::ConstraintTime(const engine::LocalDateTime& t) {
    constexpr int kStart = 9 * 3600;
    constexpr int kEnd = 22 * 3600;
    engine::LocalDateTime out = t;
    const int s = SecondOfDay(t);
    if (s >= kStart && s <= kEnd) return t;
    if (s > kEnd) out.day += 1;
    out.hour = 9;
    out.minute = 0;
    out.second = 0;
    // The added day may run past the month's end, so the fields are normalised again.
    return Normalised(out);
}

// Stores the due time as Unix seconds, by the same conversion ScheduleNotification uses for the
// service, so both hold the same moment. Without storage the call does nothing for a known type.
void PushManager::SaveNotificationTime(NotificationType type, const engine::LocalDateTime& due) {
    const int64_t unix = engine::WallClock::FromLocal(due);
    switch (type) {
    case NotificationType::ONE_DAY_ABSENCE:
        if (setup_.storage) setup_.storage->SetOneDayPushLaunchTime(unix);
        return;
    case NotificationType::THREE_DAYS_ABSENCE:
        if (setup_.storage) setup_.storage->SetThreeDaysPushLaunchTime(unix);
        return;
    case NotificationType::SEVEN_DAYS:
        if (setup_.storage) setup_.storage->SetSevenDaysPushLaunchTime(unix);
        return;
    }
    throw engine::ArgumentOutOfRangeError("type", "no NotificationType has the value " +
                                                      std::to_string(static_cast<int32_t>(type)));
}

// The index is not checked, so randomIndex must stay within [0, count) and Awake must have run.
std::string PushManager::GetPushMessage() const {
    return notifications_[static_cast<size_t>(setup_.randomIndex(static_cast<int>(notifications_.size())))];
}

}  // namespace pellimo
