// QuitSignals: a flag set by the handler, read by the frame loops.
#include "engine/platform/QuitSignals.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t g_pending = 0;

void OnQuitSignal(int sig) {
    if (g_pending != 0) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    g_pending = sig;
}

}  // namespace

void QuitSignals::Install() {
    struct sigaction sa {};
    sa.sa_handler = &OnQuitSignal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

int QuitSignals::Pending() { return static_cast<int>(g_pending); }

void QuitSignals::ResetForTests() { g_pending = 0; }

}  // namespace engine
