/*
 * Checks, row by row, three functions that work on the text of a path. Two turn a chosen directory
 * into the prefix put before listed names, one by POSIX and one by Windows rules; the third gives
 * the extended-length form of a Windows path, or nothing.
 */
#include "listing/text/listing_base.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace kobrana {
namespace {

struct BaseRow {
    std::string_view directory;
    std::string_view base;
};

TEST(ListingBase, PosixAddsOneSlashWhenThereIsNone) {
    // A backslash is an ordinary character here, so "C:\x" still gains a slash. The lone byte E9
    // is not valid UTF-8 and comes out as U+FFFD, the bytes EF BF BD.
    const BaseRow rows[] = {
        {"/", "/"}, {"/home/me", "/home/me/"}, {"/home/me/", "/home/me/"},      {"rel", "rel/"},
        {"", "/"},  {"C:\\x", "C:\\x/"},       {"caf\xE9", "caf\xEF\xBF\xBD/"},
    };
    for (const BaseRow& row : rows) {
        EXPECT_EQ(PosixListingBase(row.directory), row.base) << row.directory;
    }
}

// A drive root gives "C:\file.txt" with one separator, "C:" means the root too, and a trailing
// separator of either kind gives the same paths as none.
TEST(ListingBase, WindowsDriveRootsSharesAndTrailingSeparators) {
    // The "\\?\" prefix is dropped where a plain drive or share form exists and kept for a volume
    // name, which has none. "C:rel" gains only a separator, since it is relative to the drive's
    // current directory.
    const BaseRow rows[] = {
        {"C:", "C:\\"},
        {"C:\\", "C:\\"},
        {"C:/", "C:\\"},
        {"c:\\\\", "c:\\"},
        {"C:\\Data", "C:\\Data\\"},
        {"C:\\Data\\", "C:\\Data\\"},
        {"C:\\Data/", "C:\\Data\\"},
        {"C:/Data//sub\\", "C:\\Data\\sub\\"},
        {"\\\\server\\share", "\\\\server\\share\\"},
        {"\\\\server\\share\\", "\\\\server\\share\\"},
        {"//server/share/dir", "\\\\server\\share\\dir\\"},
        {"\\\\?\\C:\\Data", "C:\\Data\\"},
        {"\\\\?\\C:\\", "C:\\"},
        {"\\\\?\\UNC\\server\\share\\dir", "\\\\server\\share\\dir\\"},
        {"\\\\?\\Volume{1234}\\dir", "\\\\?\\Volume{1234}\\dir\\"},
        {"C:\\name. \\x", "C:\\name. \\x\\"},
        {"rel\\dir/", "rel\\dir\\"},
        {"C:rel", "C:rel\\"},
        {"\\top", "\\top\\"},
    };
    for (const BaseRow& row : rows) {
        EXPECT_EQ(WindowsListingBase(row.directory), row.base) << row.directory;
    }
}

TEST(ListingBase, ExtendedLengthPathsOfAbsolutePaths) {
    // Windows does not normalise extended-length paths, so slashes and dot names are resolved
    // beforehand: in "C:\a\.\b\..\c" the "." goes, ".." removes "b", and "C:\a\c" is left. ".." at
    // the root stays there. Trailing dots and blanks in names survive. Paths that are not
    // absolute, or name a server without a share, give nullopt.
    const struct {
        std::string_view path;
        std::optional<std::string> extended;
    } rows[] = {
        {"C:", "\\\\?\\C:\\"},
        {"C:\\", "\\\\?\\C:\\"},
        {"C:\\Data\\", "\\\\?\\C:\\Data"},
        {"C:/Data//sub/", "\\\\?\\C:\\Data\\sub"},
        {"C:\\a\\.\\b\\..\\c", "\\\\?\\C:\\a\\c"},
        {"C:\\..\\a", "\\\\?\\C:\\a"},
        {"C:\\trailing dot.\\blank ", "\\\\?\\C:\\trailing dot.\\blank "},
        {"\\\\server\\share", "\\\\?\\UNC\\server\\share\\"},
        {"\\\\server\\share\\dir\\", "\\\\?\\UNC\\server\\share\\dir"},
        {"//server/share/dir", "\\\\?\\UNC\\server\\share\\dir"},
        {"\\\\?\\C:\\Data", "\\\\?\\C:\\Data"},
        {"\\\\?\\UNC\\server\\share\\x", "\\\\?\\UNC\\server\\share\\x"},
        {"\\\\?\\Volume{1234}\\dir", "\\\\?\\Volume{1234}\\dir"},
        {"C:rel", std::nullopt},
        {"rel\\dir", std::nullopt},
        {"\\top", std::nullopt},
        {"\\\\server", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ExtendedLengthPath(row.path), row.extended) << row.path;
    }
}

}  // namespace
}  // namespace kobrana
