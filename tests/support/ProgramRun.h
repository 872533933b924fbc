// Running the pellimo program from a test: exit code and what it printed.
#pragma once

#include <sys/wait.h>
#include <cstdio>
#include <string>

namespace pellimo {

struct ProgramRun {
    int exitCode;
    std::string output;  // what the command printed: standard error (PellimoErr), standard output
                         // (PellimoOut)
};

inline ProgramRun RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Standard error only.
inline ProgramRun PellimoErr(const std::string& args) {
    return RunCommand(std::string(PELLIMO_BINARY) + " " + args + " 2>&1 >/dev/null");
}
// Standard output only (the report), standard error dropped.
inline ProgramRun PellimoOut(const std::string& args) {
    return RunCommand(std::string(PELLIMO_BINARY) + " " + args + " 2>/dev/null");
}

}  // namespace pellimo
