// The --notifications listing.
#include "app/NotificationsMode.h"

#include <string>

#include "app/CommandLine.h"
#include "engine/platform/DataFolder.h"
#include "engine/sdk/NotificationService.h"
#include "services/NotificationType.h"
#include "services/PushManager.h"

namespace pellimo::app {

// Finds the data folder, reads its pending notifications and prints each as one tab-separated line
// to `out`. A folder or file that cannot be used ends the run with 1 before anything is listed. A
// notification with a bad type is reported on standard error but still listed, and the exit code
// stays 0.
int PrintPendingNotifications(const AppOptions& options, std::FILE* out) {
    std::filesystem::path folder;
    try {
        folder = engine::ResolveDataFolder(options.dataDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellimo: %s\n", e.what());
        return 1;
    }
    std::string error;
    const auto pending = engine::sdk::ReadPendingNotifications(folder, &error);
    if (!pending) {
        std::fprintf(stderr, "pellimo: %s\n", error.c_str());
        return 1;
    }
    for (const engine::sdk::PendingNotification& n : *pending) {
        const auto found = n.content.data.find(PushManager::NOTIFICATION_TYPE);
        // A missing key and an empty value both become an empty string here, and so share one
        // message below.
        const std::string type = found == n.content.data.end() ? std::string() : found->second;
        if (!ParseExactName<NotificationType>(type)) {
            std::fprintf(stderr, "pellimo: notification %d has %s\n", n.id,
                         type.empty() ? "no NOTIFICATION_TYPE"
                                      : ("the unknown type '" + engine::sdk::EscapeControl(type) + "'").c_str());
        }
        // Escaping keeps a tab or line break inside a title or body from splitting the line, so
        // there are always six columns; a missing type leaves its column empty.
        std::fprintf(out, "%d\t%s\t%lld\t%s\t%s\t%s\n", n.id, engine::sdk::LocalIsoTime(n.dueUnixSeconds).c_str(),
                     static_cast<long long>(n.dueUnixSeconds), engine::sdk::EscapeControl(type).c_str(),
                     engine::sdk::EscapeControl(n.content.title).c_str(),
                     engine::sdk::EscapeControl(n.content.body).c_str());
    }
    return 0;
}

}  // namespace pellimo::app
