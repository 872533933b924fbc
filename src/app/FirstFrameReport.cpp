// FirstFrameReport: the two moments and their one write.
#include "app/FirstFrameReport.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace pellimo::app {

// Stamps two moments on the monotonic clock and writes them to the file once both are known.
// Either may come first: each stamps itself and then tries the write, which goes ahead only on the
// second. Zero means a moment has not come yet, and without a path nothing is recorded.
uint64_t MonotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005.
    return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
}

FirstFrameReport::~FirstFrameReport() {
    if (path_ && !written_) {
        engine::Log::Error("--report-first-frame '" + *path_ + "': the run ended before " +
                           (gameReady_ == 0 ? std::string("the game was ready") : std::string("a frame was drawn")));
    }
}

void FirstFrameReport::GameReady() {
    if (!path_ || gameReady_ != 0) return;
    gameReady_ = MonotonicNanoseconds();
    WriteWhenComplete();
}

void FirstFrameReport::FrameDrawn() {
    if (!path_ || firstFrame_ != 0) return;
    firstFrame_ = MonotonicNanoseconds();
    WriteWhenComplete();
}

void FirstFrameReport::WriteWhenComplete() {
    if (written_ || gameReady_ == 0 || firstFrame_ == 0) return;
    // Set before the file is opened, so a failed write is logged once below and not again by the
    // destructor.
    written_ = true;
    const std::string text =
        "game_ready_ns " + std::to_string(gameReady_) + "\nfirst_frame_ns " + std::to_string(firstFrame_) + "\n";
    const int fd = ::open(path_->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Kept before close, which may overwrite errno.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!ok) engine::Log::Error("cannot write --report-first-frame '" + *path_ + "': " + std::strerror(error));
}

}  // namespace pellimo::app
