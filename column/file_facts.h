#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace kobrana::column {

/// What a file list's table tells of a file beside its name.
struct FileFacts {
    std::uint64_t size = 0;
    /// The last change, in seconds since 1970-01-01 UTC.
    std::int64_t modified = 0;
};

/// The facts of the file at `path` (as the listing shows paths: UTF-8 on Windows, the system's
/// bytes elsewhere), following a symbolic link; nothing when no file is there, when the path is
/// not a full one, or when it names a directory. Safe to call on several threads at once.
std::optional<FileFacts> ReadFileFacts(const std::string& path);

/// `seconds` since 1970-01-01 UTC in the user's local time; false for a time the system cannot
/// show. Safe to call on several threads at once.
bool ToLocalTime(std::int64_t seconds, std::tm& local);

}  // namespace kobrana::column
