/*
 * Gets a file's size and change time from one stat call and local time from localtime_r, which
 * fills the caller's own tm.
 */
#include <sys/stat.h>

#include <ctime>

#include "column/file_facts.h"

namespace kobrana::column {

std::optional<FileFacts> ReadFileFacts(const std::string& path) {
    struct stat facts {};
    // A relative path would be resolved against the working directory, so it is refused before
    // stat runs.
    if (!path.starts_with('/') || stat(path.c_str(), &facts) != 0 || S_ISDIR(facts.st_mode)) {
        return std::nullopt;
    }
    return FileFacts{.size = static_cast<std::uint64_t>(facts.st_size),
                     .modified = static_cast<std::int64_t>(facts.st_mtime)};
}

bool ToLocalTime(std::int64_t seconds, std::tm& local) {
    const auto time = static_cast<std::time_t>(seconds);
    return localtime_r(&time, &local) != nullptr;
}

}  // namespace kobrana::column
