/*
 * Implements the Windows half of the fixture with wide-character system calls: converting paths,
 * making links and removing trees. UTF-8 paths pass through FileSystemPath before they reach the
 * system, and RemoveTree hands real directories to the recursive RemoveEntries. Link targets are
 * the exception: they are converted but keep the form the test wrote. Failures are thrown with the
 * text of GetLastError.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>
#include <stdexcept>
#include <system_error>

#include "listing/text/listing_base.h"
#include "listing/text/utf8.h"
#include "tests/listing/fixture_tree.h"

namespace kobrana::testing {
namespace {

// The error code is fetched before anything else, since building the strings could make system
// calls that overwrite it. wchar_t holds one UTF-16 unit on Windows, so the name can be copied
// unit by unit.
[[noreturn]] void Fail(const std::string& what, const std::wstring& where) {
    const std::error_code error(static_cast<int>(GetLastError()), std::system_category());
    std::string shown;
    AppendWtf8(shown, std::u16string(where.begin(), where.end()));
    throw std::runtime_error(what + " " + shown + ": " + error.message());
}

// Checks up to the terminator, so names such as ".a" and "..a" still count as ordinary entries.
bool IsDotOrDotDot(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Removes the entries of `directory`, entering real directories only: a link or junction goes
// with its own entry, never with what it leads to.
void RemoveEntries(const std::wstring& directory) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileExW((directory + L"\\*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (IsDotOrDotDot(entry.cFileName)) continue;
        const std::wstring path = directory + L"\\" + entry.cFileName;
        // DeleteFileW refuses a read-only file, so the attributes are reset first. The decisions
        // below use those the search returned.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        const DWORD attributes = entry.dwFileAttributes;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            if (!DeleteFileW(path.c_str())) Fail("cannot remove", path);
            continue;
        }
        // RemoveDirectoryW takes empty directories, so the contents go first. On a link or
        // junction it removes the link itself.
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) RemoveEntries(path);
        if (!RemoveDirectoryW(path.c_str())) Fail("cannot remove directory", path);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

}  // namespace

std::filesystem::path FileSystemPath(const std::string& path) {
    const std::optional<std::string> extended = ExtendedLengthPath(path);
    // Without an extended form the path is used as it was given.
    const std::u16string wide = Utf16FromWtf8(extended ? *extended : path);
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
}

void MakeSymbolicLink(const std::string& target, const std::string& link, bool toDirectory) {
    const std::wstring linkPath = FileSystemPath(link).wstring();
    const std::u16string targetText = Utf16FromWtf8(target);
    // The unprivileged flag lets an ordinary account create links when Developer Mode is on.
    const DWORD flags = (toDirectory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (!CreateSymbolicLinkW(linkPath.c_str(),
                             std::wstring(targetText.begin(), targetText.end()).c_str(), flags)) {
        Fail("cannot create link", linkPath);
    }
    // Wine's CreateSymbolicLinkW says it succeeded and makes nothing.
    if (GetFileAttributesW(linkPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        Fail("the system made no link, though it said so:", linkPath);
    }
}

void RemoveTree(const std::string& path) {
    const std::wstring extended = FileSystemPath(path).wstring();
    // For a link these are the attributes of the link, not of its target, so a dangling one is
    // found and removed too. A path without attributes counts as already gone.
    const DWORD attributes = GetFileAttributesW(extended.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesW(extended.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if (!DeleteFileW(extended.c_str())) Fail("cannot remove", extended);
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) RemoveEntries(extended);
    if (!RemoveDirectoryW(extended.c_str())) Fail("cannot remove directory", extended);
}

}  // namespace kobrana::testing
