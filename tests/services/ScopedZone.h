// ScopedZone: the process's local time zone set to a POSIX TZ for one test, restored after.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testing_support {

class ScopedZone {
  public:
    explicit ScopedZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (saved_) ::setenv("TZ", saved_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

  private:
    std::optional<std::string> saved_;
};

// North America's eastern zone: clocks go forward on 2027-03-14 at 02:00.
inline constexpr const char* kEasternZone = "EST5EDT,M3.2.0,M11.1.0";

}  // namespace testing_support
