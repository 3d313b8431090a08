#pragma once

#include <string>
#include <string_view>

namespace kobrana::column {

/// Why a column could not be saved, as every window tells it.
enum class SaveFailure {
    None,
    Permission,      ///< the folder or file may not be written
    ReadOnlyFile,    ///< the file is marked read-only, for everyone
    ReadOnlyDisk,    ///< the disk or file system takes no writes
    DiskFull,        ///< no room left on the disk
    QuotaFull,       ///< no room left in the user's quota
    NameNotAllowed,  ///< the file system does not allow the name
    NameTooLong,     ///< the name or the whole path is longer than the system takes
    IsDirectory,     ///< the name is a directory's
    FolderMissing,   ///< the folder to write in does not exist
    Other,
};

/// What the box says about `failure`, in the window's language, as UTF-8; `detail` is the
/// system's own words, shown for a failure of no known kind.
std::string SaveFailureText(SaveFailure failure, std::string_view detail);

}  // namespace kobrana::column
