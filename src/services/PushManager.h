// PushManager: the game's local notifications. At every start it replaces the pending
// come-back reminders with fresh ones one and three days later, and once per installation it
// schedules the seven-days reminder of the coin gift (its due time is stored; the game
// controller grants the gift once it has passed). Every due time falls inside 09:00–22:00 of
// the device's local clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/WallClock.h"
#include "engine/sdk/NotificationService.h"
#include "services/NotificationType.h"
#include "storage/IPlayerProgressRepository.h"

namespace pellimo {

struct PushManagerSetup {
    IPlayerProgressRepository* storage = nullptr;
    engine::sdk::NotificationService* service = nullptr;
    std::function<int64_t()> now;  // Unix seconds; empty: the wall clock
    // A uniform whole number in [0, count) for the reminder's body. Empty: a generator of the
    // reminders' own seeded with the run's seed, so the bodies replay with the seed and the
    // play's random sequence is left as it is.
    std::function<int(int)> randomIndex;
};

class PushManager : public engine::Component {
  public:
    static constexpr const char* CHANNEL_NAME = "Pellimo";
    static constexpr const char* NOTIFICATION_TYPE = "NOTIFICATION_TYPE";
    static constexpr const char* TITLE = "Pellimo";
    static const char* const SEVEN_DAYS_MESSAGE;

    explicit PushManager(PushManagerSetup setup);

    void Awake() override;
    void Start() override;

    void InitNotificationService();
    void InitialiseNotifications(const std::vector<engine::sdk::PendingNotification>& pending);
    // `message` empty: a random body.
    void ScheduleNotification(NotificationType type, const std::string& message);
    static int32_t NotificationTypeToDays(NotificationType type);
    static engine::LocalDateTime ConstraintTime(const engine::LocalDateTime& t);
    void SaveNotificationTime(NotificationType type, const engine::LocalDateTime& due);
    std::string GetPushMessage() const;
    const std::vector<std::string>& Notifications() const { return notifications_; }

  private:
    int64_t Now() const;

    PushManagerSetup setup_;
    std::vector<std::string> notifications_;
};

}  // namespace pellimo
