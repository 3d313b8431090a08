/*
 * Chooses a starting directory from a path and tries whether it opens.
 */
#include "program/start_directory.h"

#include <filesystem>
#include <system_error>

#include "listing/walk/directory_search.h"

namespace kobrana::program {
namespace {

#ifdef _WIN32
// Goes through char8_t so that the bytes are read as UTF-8; a path made from plain char would take
// the system's narrow encoding.
std::filesystem::path NativePath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
#else
std::filesystem::path NativePath(const std::string& path) { return path; }
std::string PathText(const std::filesystem::path& path) { return path.string(); }
#endif

}  // namespace

std::string DirectoryToChoose(const std::string& path) {
    const std::filesystem::path native = NativePath(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(native, error);
    // A path that cannot be examined or names nothing comes back unchanged, just as a directory
    // does; anything else gives its parent.
    if (error || std::filesystem::is_directory(status) || !std::filesystem::exists(status)) {
        return path;
    }
    return PathText(native.parent_path());
}

bool DirectoryOpens(const std::string& directory) {
    return OpenDirectory::openPath(directory).has_value();
}

}  // namespace kobrana::program
