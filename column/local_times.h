#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace kobrana::column {

/// Writes times as the user's local time to the second, "2027-01-03 13:48:30", which spreadsheet
/// programs read as a date. The system is asked once per quarter hour of times rather than once
/// per time: the files of a listing mostly share a few, and the system's answer takes a lock that
/// the threads of a table would queue for. One object per thread.
class LocalTimes {
  public:
    /// Appends `seconds` since 1970-01-01 UTC, or nothing for a time the system cannot show.
    void append(std::string& out, std::int64_t seconds);

  private:
    /// The local time of `quarter`'s start, when every second of it is that plus the seconds
    /// since: no change of the offset from UTC within it.
    bool steadyQuarter(std::int64_t quarter);

    static constexpr std::int64_t kQuarter = 15 * 60;
    std::int64_t quarter_ = INT64_MIN;
    bool steady_ = false;
    std::tm start_{};
};

}  // namespace kobrana::column
