#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <memory>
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

// The chosen directory is opened by its extended-length path, so that paths up to the system's
// limit of 32,767 characters work, and names ending in a dot or a blank too; every directory below
// is opened by its name relative to the handle of one above, so that no open parses the whole
// path again, however deep it lies.
//
// Asking a directory's volume serial costs as much as an open under Wine, so a directory entered
// by one name that is no reparse point takes its parent's: on Windows a volume only begins at a
// reparse point (a junction or mount point). Wine shows no Linux mount as one, and the roots of
// two Linux file systems often have the same file ID; so a directory whose file ID is also that
// of one above it is asked for its serial after all, lest it seem to come back onto itself.

// A directory's file ID, and those of the directories above it up to the nearest one whose
// serial was asked.
struct Lineage {
    std::uint64_t fileId;
    std::shared_ptr<const Lineage> above;
};

// What an OpenDirectory holds on Windows: its open handle, and its lineage.
struct DirectorySearch {
    HANDLE handle;
    std::shared_ptr<const Lineage> lineage;
};

DirectorySearch* SearchOf(void* search) { return static_cast<DirectorySearch*>(search); }

void Close(void* search) {
    if (search == nullptr) return;
    CloseHandle(SearchOf(search)->handle);
    delete SearchOf(search);
}

thread_local OpenFailure lastFailure = OpenFailure::Other;

// FILE_FULL_DIR_INFORMATION, the entry FindFirstFileExW's basic search reads too. Declared here
// since not every SDK's winternl.h has it. For a reparse point, eaSize holds its tag.
struct FullDirectoryEntry {
    ULONG nextEntryOffset;
    ULONG fileIndex;
    LARGE_INTEGER creationTime;
    LARGE_INTEGER lastAccessTime;
    LARGE_INTEGER lastWriteTime;
    LARGE_INTEGER changeTime;
    LARGE_INTEGER endOfFile;
    LARGE_INTEGER allocationSize;
    ULONG fileAttributes;
    ULONG fileNameLength;  // in bytes
    ULONG eaSize;
    WCHAR fileName[1];
};
static_assert(offsetof(FullDirectoryEntry, fileName) == 68);
// Of FILE_INFORMATION_CLASS.
constexpr ULONG kFileFullDirectoryInformation = 2;
constexpr ULONG kFileInternalInformation = 6;
constexpr ULONG kFileAttributeTagInformation = 35;
constexpr NTSTATUS kStatusNoMoreFiles = static_cast<NTSTATUS>(0x80000006);

// Room for a few hundred entries a call, as a large fetch of FindFirstFileExW has.
constexpr ULONG kEntryBufferBytes = 64 * 1024;

// The native calls, taken from ntdll by name, which every process has loaded: not every SDK
// declares them or comes with ntdll's import library.
struct NativeCalls {
    NTSTATUS(NTAPI* createFile)
    (PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG, ULONG,
     ULONG, ULONG, PVOID, ULONG);
    NTSTATUS(NTAPI* queryDirectoryFile)
    (HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG, BOOLEAN, PUNICODE_STRING,
     BOOLEAN);
    NTSTATUS(NTAPI* queryInformationFile)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);
    ULONG(NTAPI* statusToDosError)(NTSTATUS);
};

template <typename Function>
void Resolve(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const NativeCalls& Native() {
    static const NativeCalls calls = [] {
        NativeCalls resolved{};
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        Resolve(ntdll, "NtCreateFile", resolved.createFile);
        Resolve(ntdll, "NtQueryDirectoryFile", resolved.queryDirectoryFile);
        Resolve(ntdll, "NtQueryInformationFile", resolved.queryInformationFile);
        Resolve(ntdll, "RtlNtStatusToDosError", resolved.statusToDosError);
        return resolved;
    }();
    return calls;
}

std::wstring WideOf(std::string_view text) {
    const std::u16string utf16 = Utf16FromWtf8(text);
    return std::wstring(utf16.begin(), utf16.end());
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
            AppendWtf8(wtf8, std::u16string_view(reinterpret_cast<const char16_t*>(full.data())));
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

OpenFailure FailureOf(DWORD error) {
    if (error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NO_SYSTEM_RESOURCES) {
        return OpenFailure::NoHandlesLeft;
    }
    if (error == ERROR_CANT_RESOLVE_FILENAME) return OpenFailure::TooManyLinks;
    return OpenFailure::Other;
}

// Opens the directory `name` below `parent` (several names joined by "\" too), following links
// unless `options` says otherwise, for its entries to be read. Nothing, with the reason kept, when
// it cannot. The names are passed as they are, so a trailing dot or blank stays, and no path gets
// too long to open.
std::optional<HANDLE> OpenBelowHandle(HANDLE parent, std::wstring_view name, ULONG options = 0) {
    if (name.size() * sizeof(wchar_t) > 0xfffe) {  // more than a UNICODE_STRING holds
        lastFailure = OpenFailure::Other;
        return std::nullopt;
    }
    UNICODE_STRING objectName;
    objectName.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    objectName.MaximumLength = objectName.Length;
    objectName.Buffer = const_cast<wchar_t*>(name.data());
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, parent, nullptr);
    IO_STATUS_BLOCK status;
    HANDLE handle = nullptr;
    const NTSTATUS result = Native().createFile(
        &handle, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &status,
        nullptr, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
        FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT | options,
        nullptr, 0);
    if (!NT_SUCCESS(result)) {
        lastFailure = FailureOf(Native().statusToDosError(result));
        return std::nullopt;
    }
    return handle;
}

// Tells the directory open in `handle` apart by its volume's serial and its file ID, as the
// system tells them; nothing, the handle closed, when it is a file or cannot be asked.
std::optional<DirectoryIdentity> AskedIdentityOf(std::optional<HANDLE> handle) {
    if (!handle) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(*handle, &information) != 0;
    lastFailure = known ? OpenFailure::Other : FailureOf(GetLastError());
    if (!known || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(*handle);
        return std::nullopt;
    }
    return DirectoryIdentity{
        information.dwVolumeSerialNumber,
        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

template <typename Information>
bool Query(HANDLE handle, Information& information, ULONG informationClass) {
    IO_STATUS_BLOCK status;
    return NT_SUCCESS(Native().queryInformationFile(handle, &status, &information,
                                                    sizeof(information), informationClass));
}

std::shared_ptr<const Lineage> LineageOf(std::uint64_t fileId,
                                         std::shared_ptr<const Lineage> above) {
    return std::make_shared<const Lineage>(Lineage{fileId, std::move(above)});
}

bool IsAbove(const Lineage* lineage, std::uint64_t fileId) {
    for (; lineage != nullptr; lineage = lineage->above.get()) {
        if (lineage->fileId == fileId) return true;
    }
    return false;
}

// The directory `name` below `parent`, one name: when it is no reparse point, it is on the
// parent's volume, and only its file ID is asked. Nothing when the cheap way cannot tell.
std::optional<std::pair<HANDLE, DirectoryIdentity>> OpenOnParentsVolume(
    const DirectorySearch& parent, DirectoryIdentity parentIdentity, std::wstring_view name) {
    const std::optional<HANDLE> handle =
        OpenBelowHandle(parent.handle, name, FILE_OPEN_REPARSE_POINT);
    if (!handle) return std::nullopt;
    FILE_ATTRIBUTE_TAG_INFO tag;
    LARGE_INTEGER fileId;
    if (!Query(*handle, tag, kFileAttributeTagInformation) ||
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
        !Query(*handle, fileId, kFileInternalInformation) ||
        IsAbove(parent.lineage.get(), static_cast<std::uint64_t>(fileId.QuadPart))) {
        CloseHandle(*handle);
        return std::nullopt;
    }
    return std::pair{*handle, DirectoryIdentity{parentIdentity.device,
                                                static_cast<std::uint64_t>(fileId.QuadPart)}};
}

// Symbolic links and junctions lead elsewhere; other reparse points (cloud placeholders,
// deduplicated files) are what they seem. Wine reports a link to a directory with tag 0.
bool IsLinkTag(DWORD tag) {
    return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT || tag == 0;
}

bool IsDotOrDotDot(std::wstring_view name) { return name == L"." || name == L".."; }

// A link counts as a directory only when it leads to one that opens; a broken one is a file,
// as on POSIX.
EntryKind KindOf(HANDLE directory, const FullDirectoryEntry& entry, std::wstring_view name) {
    const DWORD attributes = entry.fileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return EntryKind::File;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 || !IsLinkTag(entry.eaSize)) {
        return EntryKind::Directory;
    }
    const std::optional<HANDLE> target = OpenBelowHandle(directory, name);
    if (!target) return EntryKind::File;
    CloseHandle(*target);
    return EntryKind::LinkToDirectory;
}

}  // namespace

std::optional<OpenDirectory> OpenDirectory::openPath(const std::string& path) {
    const std::wstring extended = ExtendedPathOf(path);
    if (extended.empty()) {
        lastFailure = OpenFailure::Other;
        return std::nullopt;
    }
    const HANDLE handle = CreateFileW(extended.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        lastFailure = FailureOf(GetLastError());
        return std::nullopt;
    }
    const std::optional<DirectoryIdentity> identity = AskedIdentityOf(handle);
    if (!identity) return std::nullopt;
    return OpenDirectory(new DirectorySearch{handle, LineageOf(identity->inode, nullptr)},
                         *identity);
}

std::optional<OpenDirectory> OpenDirectory::openBelow(const std::string& relativePath) const {
    std::wstring wide = WideOf(relativePath);
    // A native name takes no "/": the scan joins names with it.
    bool oneName = true;
    for (wchar_t& character : wide) {
        if (character == L'/' || character == L'\\') {
            character = L'\\';
            oneName = false;
        }
    }
    const DirectorySearch& parent = *SearchOf(search_);
    if (oneName) {
        if (const auto opened = OpenOnParentsVolume(parent, identity_, wide)) {
            return OpenDirectory(
                new DirectorySearch{opened->first, LineageOf(opened->second.inode, parent.lineage)},
                opened->second);
        }
    }
    const std::optional<HANDLE> handle = OpenBelowHandle(parent.handle, wide);
    const std::optional<DirectoryIdentity> identity = AskedIdentityOf(handle);
    if (!identity) return std::nullopt;
    return OpenDirectory(new DirectorySearch{*handle, LineageOf(identity->inode, nullptr)},
                         *identity);
}

OpenFailure OpenDirectory::lastOpenFailure() { return lastFailure; }

// Every open here knows its identity.
void OpenDirectory::lookUpIdentity() const {}

OpenDirectory::OpenDirectory(OpenDirectory&& other) noexcept
    : search_(std::exchange(other.search_, nullptr)), identity_(other.identity_) {}

OpenDirectory& OpenDirectory::operator=(OpenDirectory&& other) noexcept {
    if (this != &other) {
        Close(search_);
        search_ = std::exchange(other.search_, nullptr);
        identity_ = other.identity_;
    }
    return *this;
}

OpenDirectory::~OpenDirectory() { Close(search_); }

// Windows has no file systems that show the state of the system as files.
bool OpenDirectory::isOnPseudoFileSystem() const { return false; }

// The system's own pattern matching is not asked: it would match 8.3 short names too. The
// core's mask chooses among all the entries, as on POSIX.
// The entries are read through the directory's own handle, which keeps one place in them: one
// reading at a time, each from the beginning.
void OpenDirectory::forEachEntry(EntryCallback callback, void* context) const {
    const HANDLE directory = SearchOf(search_)->handle;
    const std::unique_ptr<std::byte[]> buffer(new std::byte[kEntryBufferBytes]);
    std::string name;
    for (BOOLEAN restart = TRUE;; restart = FALSE) {
        IO_STATUS_BLOCK status;
        const NTSTATUS result = Native().queryDirectoryFile(
            directory, nullptr, nullptr, nullptr, &status, buffer.get(), kEntryBufferBytes,
            kFileFullDirectoryInformation, FALSE, nullptr, restart);
        // The end, or a read error, which ends the entries early.
        if (result == kStatusNoMoreFiles || !NT_SUCCESS(result)) return;
        for (std::size_t offset = 0;;) {
            const auto& entry = *reinterpret_cast<const FullDirectoryEntry*>(&buffer[offset]);
            const std::wstring_view wideName(entry.fileName, entry.fileNameLength / sizeof(WCHAR));
            if (!IsDotOrDotDot(wideName)) {
                name.clear();
                AppendWtf8(name,
                           std::u16string_view(reinterpret_cast<const char16_t*>(wideName.data()),
                                               wideName.size()));
                const std::size_t length = name.size();
                name.append(kNameSlackBytes, '\0');
                if (!callback(context, std::string_view(name.data(), length),
                              KindOf(directory, entry, wideName))) {
                    return;
                }
            }
            if (entry.nextEntryOffset == 0) break;
            offset += entry.nextEntryOffset;
        }
    }
}

}  // namespace kobrana
