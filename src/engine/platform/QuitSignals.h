// QuitSignals: SIGINT and SIGTERM ask the game to quit the normal way (the frame loop stops, the
// application-quit notification runs, saves are closed) and the program then exits with
// 128 + the signal's number, as a shell expects of a program a signal ended. A second signal
// while the first is still being handled takes the default action at once.
#pragma once

namespace engine {

class QuitSignals {
  public:
    static void Install();
    // The signal received (SIGINT, SIGTERM), 0 while none.
    static int Pending();
    // 128 + Pending(), for the exit code.
    static int ExitCode() { return 128 + Pending(); }
    static void ResetForTests();
};

}  // namespace engine
