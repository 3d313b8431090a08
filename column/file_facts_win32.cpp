/*
 * Takes size, last write time and the directory flag from a single attribute query, then moves the
 * time from FILETIME's scale to the seconds since 1970 that ToLocalTime accepts.
 */
#include <windows.h>

#include "column/file_facts.h"
#include "listing/text/listing_base.h"
#include "listing/text/utf8.h"

namespace kobrana::column {
namespace {

// FILETIME counts 100 ns from 1601-01-01 UTC.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksFrom1601To1970 = 116'444'736'000'000'000;

}  // namespace

std::optional<FileFacts> ReadFileFacts(const std::string& path) {
    // The extended form reaches paths of any length, and is nothing for a path that is not full.
    const std::optional<std::string> extended = ExtendedLengthPath(path);
    if (!extended) return std::nullopt;
    const std::u16string wide = Utf16FromWtf8(*extended);
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(wide.c_str()), GetFileExInfoStandard,
                              &facts) ||
        (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    const auto ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(facts.ftLastWriteTime.dwHighDateTime) << 32) |
        facts.ftLastWriteTime.dwLowDateTime);
    const std::int64_t sinceEpoch = ticks - kTicksFrom1601To1970;
    std::int64_t seconds = sinceEpoch / kTicksPerSecond;
    // Division truncates toward zero, so times before 1970 need rounding down: one tick before the
    // epoch gives 0 remainder -1, and becomes second -1.
    if (sinceEpoch % kTicksPerSecond < 0) --seconds;
    return FileFacts{
        .size = (static_cast<std::uint64_t>(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow,
        .modified = seconds};
}

bool ToLocalTime(std::int64_t seconds, std::tm& local) {
    const auto time = static_cast<__time64_t>(seconds);
    // The result comes first here and zero means success, unlike localtime_r.
    return _localtime64_s(&local, &time) == 0;
}

}  // namespace kobrana::column
