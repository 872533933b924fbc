// JsonLinesFile: appends with O_APPEND, one write per line, mending a torn last line on open.
#include "engine/sdk/JsonLines.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine::sdk {

// Builds JSON string text and appends finished lines to files. JsonLinesFile opens its file at the
// first Append, under the mutex that also guards the buffer and the descriptor. After a first
// failure it refuses further lines for the rest of its life. SdkCallLog wraps one such file and
// puts the call's name in front of members that its caller has already written as JSON.
void AppendJsonString(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

std::string JsonString(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool JsonLinesFile::Open() {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // A crash between two lines cannot tear one, but one inside a write (a full disk, a
        // killed writer on another system) can: the next line must not be glued onto it.
        const int readFd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        // Starts as a newline, so a file that cannot be read back gets no extra one. Reading needs
        // its own descriptor because fd_ is write-only.
        char last = '\n';
        if (readFd >= 0) {
            if (::pread(readFd, &last, 1, st.st_size - 1) != 1) last = '\n';
            ::close(readFd);
        }
        if (last != '\n' && ::write(fd_, "\n", 1) != 1) return false;
    } else if (::fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        // Set by hand because Append puts errno in its log line and no system call has failed
        // here.
        errno = EINVAL;
        return false;
    }
    return true;
}

bool JsonLinesFile::Append(std::string_view json) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed_) return false;
    if (fd_ < 0 && !Open()) {
        failed_ = true;
        Log::Error("cannot write " + path_.string() + ": " + std::strerror(errno));
        return false;
    }
    buffer_.assign(json);
    buffer_.push_back('\n');
    size_t done = 0;
    // A write may take fewer bytes than asked: if 60 of 100 go out, the next round starts at
    // offset 60. A call interrupted by a signal is tried again.
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            Log::Error("cannot write " + path_.string() + ": " + std::strerror(errno));
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ++lines_;
    return true;
}

SdkCallLog::SdkCallLog(const std::filesystem::path& dataFolder, std::string_view service)
    : file_(dataFolder / "sdk" / (std::string(service) + ".jsonl")) {}

void SdkCallLog::Record(std::string_view call, std::string_view members) {
    std::string line = "{\"call\":";
    AppendJsonString(line, call);
    // The members bring their own leading comma: "cancel" with ,"id":3 gives
    // {"call":"cancel","id":3}.
    line += members;
    line.push_back('}');
    file_.Append(line);
}

}  // namespace engine::sdk
