// Local times as the table writes them, against the system's answer for each second.
#include "column/local_times.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "column/file_facts.h"

namespace {

using kobrana::column::LocalTimes;
using kobrana::column::ToLocalTime;

std::string Direct(std::int64_t seconds) {
    std::tm local{};
    if (!ToLocalTime(seconds, local)) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

#ifndef _WIN32
// The time zone of the process, for the length of a test.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* before = std::getenv("TZ")) before_ = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (before_) {
            setenv("TZ", before_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> before_;
};

// Zones whose offsets are whole, half and three-quarter hours, with a half-hour change of
// summer time, and old local mean times of odd seconds, one of which changed within a quarter.
TEST(LocalTimes, EverySecondIsWhatTheSystemSaysAcrossChangesOfTheOffset) {
    const struct {
        const char* zone;
        std::int64_t around;
    } rows[] = {
        {"UTC", 1'798'987'231},
        {"Europe/Berlin", 1'806'195'600},        // 2027-03-28, summer time begins
        {"Europe/Berlin", 1'824'944'400},        // 2027-10-31, summer time ends
        {"Asia/Kathmandu", 504'901'800},         // 1986-01-01, +5:30 becomes +5:45
        {"Australia/Lord_Howe", 1'806'764'400},  // 2027-04-04, half an hour back
        {"America/St_Johns", 1'825'561'800},     // 2027-11-07, -2:30 becomes -3:30
        {"Europe/Berlin", -2'422'054'408},       // 1893-04-01, local mean time ends
        {"America/Anchorage", -3'225'223'727},   // 1867-10-18, a day back, within a quarter
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zone);
        const ScopedTimeZone zone(row.zone);
        LocalTimes times;
        for (std::int64_t seconds = row.around - 7200; seconds <= row.around + 7200; seconds += 7) {
            std::string written;
            times.append(written, seconds);
            ASSERT_EQ(written, Direct(seconds)) << seconds;
        }
    }
}
#endif

TEST(LocalTimes, ATimeIsWrittenToTheSecond) {
    LocalTimes times;
    std::string written;
    times.append(written, 1'798'987'231);
    EXPECT_EQ(written, Direct(1'798'987'231));
    EXPECT_EQ(written.size(), std::string("2027-01-03 13:48:30").size());
}

}  // namespace
