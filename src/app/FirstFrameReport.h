// --report-first-frame FILE: when the game was ready and when its first frame was drawn, as
// CLOCK_MONOTONIC nanoseconds, so that whoever started the program (the cold start benchmark)
// measures from before it forked. One write, once both moments are known:
//
//   game_ready_ns <ns>     the game scene built and its first frame run (the finger could play)
//   first_frame_ns <ns>    the first frame drawn and finished by the GPU
//
// Only this report reads the monotonic clock; play never does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace pellimo::app {

uint64_t MonotonicNanoseconds();

class FirstFrameReport {
public:
    explicit FirstFrameReport(std::optional<std::string> path) : path_(std::move(path)) {}
    // Logs an error naming the file when the run ended before both moments came.
    ~FirstFrameReport();
    FirstFrameReport(const FirstFrameReport&) = delete;
    FirstFrameReport& operator=(const FirstFrameReport&) = delete;

    // Whether the first drawn frame is still to be recorded (the window finishes that frame's
    // drawing only for it).
    bool WaitingForFrame() const { return path_.has_value() && firstFrame_ == 0; }
    // Each records its first call only.
    void GameReady();
    void FrameDrawn();

private:
    void WriteWhenComplete();

    std::optional<std::string> path_;
    uint64_t gameReady_ = 0;
    uint64_t firstFrame_ = 0;
    bool written_ = false;
};

}  // namespace pellimo::app
