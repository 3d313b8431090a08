#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/text/listing_base.h"
#include "listing/text/utf8.h"
#include "listing/walk/directory_search.h"

namespace kobrana {
namespace {

// What an OpenDirectory holds on Windows: the extended-length path it was opened by, which each
// search and each open below it starts from, so that paths up to the system's limit of 32,767
// characters work, and names ending in a dot or a blank too.
struct DirectorySearch {
    std::wstring path;  // "\\?\..." without a separator at the end, but a root's
};

thread_local OpenFailure lastFailure = OpenFailure::Other;

DirectorySearch* SearchOf(void* search) { return static_cast<DirectorySearch*>(search); }

std::wstring WideOf(std::string_view text) {
    const std::u16string utf16 = Utf16FromWtf8(text);
    return std::wstring(utf16.begin(), utf16.end());
}

void AssignWtf8(std::string& out, const wchar_t* text) {
    out.clear();
    AppendWtf8(out, std::u16string_view(reinterpret_cast<const char16_t*>(text)));
}

// The full path of `path`, for one that names no drive or share: relative to the current
// directory or to a drive's.
std::string FullPathOf(const std::string& path) {
    const std::wstring wide = WideOf(path);
    std::vector<wchar_t> full(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return {};
        if (length < full.size()) {
            std::string wtf8;
            AssignWtf8(wtf8, full.data());
            return wtf8;
        }
        full.resize(length);
    }
}

// "\\?\..." for a directory as the user or the scan gave it; empty when it names none.
std::wstring ExtendedPathOf(const std::string& path) {
    std::optional<std::string> extended = ExtendedLengthPath(path);
    if (!extended && !path.empty()) extended = ExtendedLengthPath(FullPathOf(path));
    return extended ? WideOf(*extended) : std::wstring();
}

std::wstring Joined(const std::wstring& directory, std::wstring_view name) {
    std::wstring joined = directory;
    if (joined.back() != L'\\') joined.push_back(L'\\');
    joined.append(name);
    return joined;
}

std::wstring Joined(const std::wstring& directory, const std::string& relativePath) {
    std::wstring wide = WideOf(relativePath);
    // The extended form takes no "/": the scan joins names with it.
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return Joined(directory, std::wstring_view(wide));
}

OpenFailure FailureOf(DWORD error) {
    if (error == ERROR_TOO_MANY_OPEN_FILES) return OpenFailure::NoHandlesLeft;
    if (error == ERROR_CANT_RESOLVE_FILENAME) return OpenFailure::TooManyLinks;
    return OpenFailure::Other;
}

// Opens `path` as a directory whose entries may be read, following links, and tells it apart
// by its volume's serial and its file ID. Nothing, with the reason kept, when it cannot.
std::optional<DirectoryIdentity> IdentityOfDirectory(const std::wstring& path) {
    const HANDLE handle = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        lastFailure = FailureOf(GetLastError());
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    lastFailure = known ? OpenFailure::Other : FailureOf(GetLastError());
    CloseHandle(handle);
    if (!known || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return std::nullopt;
    }
    return DirectoryIdentity{
        information.dwVolumeSerialNumber,
        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// Symbolic links and junctions lead elsewhere; other reparse points (cloud placeholders,
// deduplicated files) are what they seem. Wine reports a link to a directory with tag 0.
bool IsLinkTag(DWORD tag) {
    return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT || tag == 0;
}

bool IsDotOrDotDot(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// A link counts as a directory only when it leads to one that opens; a broken one is a file,
// as on POSIX.
EntryKind KindOf(const std::wstring& directory, const WIN32_FIND_DATAW& entry) {
    const DWORD attributes = entry.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return EntryKind::File;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 || !IsLinkTag(entry.dwReserved0)) {
        return EntryKind::Directory;
    }
    return IdentityOfDirectory(Joined(directory, std::wstring_view(entry.cFileName)))
               ? EntryKind::LinkToDirectory
               : EntryKind::File;
}

}  // namespace

std::optional<OpenDirectory> OpenDirectory::openPath(const std::string& path) {
    std::wstring extended = ExtendedPathOf(path);
    if (extended.empty()) {
        lastFailure = OpenFailure::Other;
        return std::nullopt;
    }
    const std::optional<DirectoryIdentity> identity = IdentityOfDirectory(extended);
    if (!identity) return std::nullopt;
    return OpenDirectory(new DirectorySearch{std::move(extended)}, *identity);
}

std::optional<OpenDirectory> OpenDirectory::openBelow(const std::string& relativePath) const {
    std::wstring path = Joined(SearchOf(search_)->path, relativePath);
    const std::optional<DirectoryIdentity> identity = IdentityOfDirectory(path);
    if (!identity) return std::nullopt;
    return OpenDirectory(new DirectorySearch{std::move(path)}, *identity);
}

OpenFailure OpenDirectory::lastOpenFailure() { return lastFailure; }

// Every open here knows its identity.
void OpenDirectory::lookUpIdentity() const {}

OpenDirectory::OpenDirectory(OpenDirectory&& other) noexcept
    : search_(std::exchange(other.search_, nullptr)), identity_(other.identity_) {}

OpenDirectory& OpenDirectory::operator=(OpenDirectory&& other) noexcept {
    if (this != &other) {
        delete SearchOf(search_);
        search_ = std::exchange(other.search_, nullptr);
        identity_ = other.identity_;
    }
    return *this;
}

OpenDirectory::~OpenDirectory() { delete SearchOf(search_); }

// Windows has no file systems that show the state of the system as files.
bool OpenDirectory::isOnPseudoFileSystem() const { return false; }

// The system's own pattern matching is not asked: it would match 8.3 short names too. The
// core's mask chooses among all the entries, as on POSIX.
void OpenDirectory::forEachEntry(EntryCallback callback, void* context) const {
    const std::wstring& directory = SearchOf(search_)->path;
    WIN32_FIND_DATAW entry;
    const HANDLE search =
        FindFirstFileExW(Joined(directory, "*").c_str(), FindExInfoBasic, &entry,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return;
    std::string name;
    do {
        if (IsDotOrDotDot(entry.cFileName)) continue;
        AssignWtf8(name, entry.cFileName);
        const std::size_t length = name.size();
        name.append(kNameSlackBytes, '\0');
        if (!callback(context, std::string_view(name.data(), length), KindOf(directory, entry))) {
            break;
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

}  // namespace kobrana
