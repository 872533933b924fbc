// Running the pellimo program (or a shell command) from a test: its exit code and what it
// printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/TempFolder.h"

namespace pellimo {

struct ProgramRun {
    int exitCode = -1;   // -1: it did not start or did not exit normally
    std::string output;  // what the command sent to the pipe (see each runner)
};

// Runs `command` through the shell and reads its standard output.
inline ProgramRun RunCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Standard output and error together. `prefix` goes before the program in the shell command, to
// change its environment ("env -u DISPLAY NAME=value").
inline ProgramRun Pellimo(const std::string& args, const std::string& prefix = "") {
    return RunCommand(prefix + " " + PELLIMO_BINARY + " " + args + " 2>&1");
}
// Standard error only.
inline ProgramRun PellimoErr(const std::string& args) {
    return RunCommand(std::string(PELLIMO_BINARY) + " " + args + " 2>&1 >/dev/null");
}
// Standard output only (the report), standard error dropped.
inline ProgramRun PellimoOut(const std::string& args) {
    return RunCommand(std::string(PELLIMO_BINARY) + " " + args + " 2>/dev/null");
}

// Standard output and standard error kept apart.
struct ProgramStreams {
    int exitCode = -1;
    std::string out;
    std::string err;
};
inline ProgramStreams PellimoStreams(const std::string& args) {
    const testing_support::TempFolder temp;
    const std::string errFile = (temp / "stderr.txt").string();
    const ProgramRun run = RunCommand(std::string(PELLIMO_BINARY) + " " + args + " 2>" + errFile);
    return {run.exitCode, run.output, testing_support::ReadFile(errFile)};
}

}  // namespace pellimo
