// `pellimo --notifications`: the pending local notifications of the data folder, one line each
// by due time: id, local due time, Unix seconds, type, title, body (tab-separated, control
// characters escaped). Faults go to standard error, one line each.
#pragma once

#include <cstdio>

namespace pellimo::app {

struct AppOptions;

// Exit code: 0, or 1 when the file cannot be read or is malformed (it is left as it is).
int PrintPendingNotifications(const AppOptions& options, std::FILE* out = stdout);

}  // namespace pellimo::app
