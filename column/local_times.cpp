/*
 * Formats times from a cached quarter hour: append finds the quarter a time lies in, steadyQuarter
 * asks the system about its two ends when it differs from the last one, and the time is then the
 * start plus an offset. Quarters that fail the test go to the system for each time.
 */
#include "column/local_times.h"

#include <charconv>
#include <iterator>

#include "column/file_facts.h"

namespace kobrana::column {
namespace {

constexpr int kSecondsPerHour = 3600;

int SecondOfHour(const std::tm& time) { return time.tm_min * 60 + time.tm_sec; }

bool SameHour(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour;
}

void AppendNumber(std::string& out, int number, int width) {
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    for (auto length = result.ptr - digits; length < width; ++length) out.push_back('0');
    out.append(digits, result.ptr);
}

void AppendTime(std::string& out, const std::tm& local) {
    AppendNumber(out, local.tm_year + 1900, 4);
    out.push_back('-');
    AppendNumber(out, local.tm_mon + 1, 2);
    out.push_back('-');
    AppendNumber(out, local.tm_mday, 2);
    out.push_back(' ');
    AppendNumber(out, local.tm_hour, 2);
    out.push_back(':');
    AppendNumber(out, local.tm_min, 2);
    out.push_back(':');
    AppendNumber(out, local.tm_sec, 2);
}

}  // namespace

bool LocalTimes::steadyQuarter(std::int64_t quarter) {
    if (quarter == quarter_) return steady_;
    quarter_ = quarter;
    // Offsets are whole quarter hours and change at one, but for old local mean times: the
    // quarter's last second tells whether its start carries it.
    std::tm end{};
    // The start must leave room for 899 more seconds in its hour: 45:00 is 2700 and ends at 3599,
    // so append never carries into the next hour.
    steady_ = ToLocalTime(quarter * kQuarter, start_) &&
              ToLocalTime(quarter * kQuarter + kQuarter - 1, end) &&
              SecondOfHour(start_) + kQuarter - 1 < kSecondsPerHour && SameHour(start_, end) &&
              SecondOfHour(end) == SecondOfHour(start_) + kQuarter - 1;
    return steady_;
}

void LocalTimes::append(std::string& out, std::int64_t seconds) {
    // Rounds down on both sides of 1970: -1 and -900 give quarter -1, -901 gives -2, which keeps
    // `since` within 0 to 899.
    const std::int64_t quarter = seconds >= 0 ? seconds / kQuarter : (seconds + 1) / kQuarter - 1;
    std::tm local{};
    if (steadyQuarter(quarter)) {
        const auto since = static_cast<int>(seconds - quarter * kQuarter);
        local = start_;
        const int second = SecondOfHour(start_) + since;
        local.tm_min = second / 60;
        local.tm_sec = second % 60;
    } else if (!ToLocalTime(seconds, local)) {
        return;
    }
    AppendTime(out, local);
}

}  // namespace kobrana::column
