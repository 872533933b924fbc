// The save journal: whole lines appended with one write() each.
#include "engine/platform/SaveJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

struct State {
    int fd = -1;
    uint64_t next = 1;
};

State& Journal() {
    static State state;
    return state;
}

void Append(const std::string& line) {
    State& j = Journal();
    // O_APPEND makes each write land whole at the end; a killed process leaves no half line.
    while (::write(j.fd, line.data(), line.size()) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool SaveJournal::Open(const std::string& path, std::string* reason) {
    Close();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (reason) *reason = std::strerror(errno);
        return false;
    }
    Journal().fd = fd;
    return true;
}

void SaveJournal::Close() {
    State& j = Journal();
    if (j.fd >= 0) ::close(j.fd);
    j.fd = -1;
}

uint64_t SaveJournal::Begin(std::string_view name, std::string_view value) {
    State& j = Journal();
    if (j.fd < 0) return 0;
    const uint64_t seq = j.next++;
    std::string line = "begin " + std::to_string(seq) + " " + std::string(name) + " ";
    for (char c : value) line += c == '\n' ? ' ' : c;  // JSON text has no line breaks that matter
    line += '\n';
    Append(line);
    return seq;
}

void SaveJournal::Done(uint64_t seq) {
    if (seq == 0 || Journal().fd < 0) return;
    Append("done " + std::to_string(seq) + "\n");
}

}  // namespace engine
