#include "win32/column_file.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "column/saved_text.h"
#include "listing/text/listing_base.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

using column::SaveFailure;

// ERROR_DISK_QUOTA_EXCEEDED, which not every SDK's headers name.
constexpr DWORD kDiskQuotaExceeded = 1295;

// Temporary names tried before giving up, should other files hold them.
constexpr int kTemporaryNameAttempts = 100;

// The system allocates the buffer, so it is given back with LocalFree() after copying. Inserts are
// ignored because no arguments are passed for them. The line break ending such messages is cut
// off, and an error without a message reads like "错误 1234".
std::wstring SystemMessage(DWORD error) {
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring text = length != 0 ? std::wstring(message, length) : std::wstring();
    if (message != nullptr) LocalFree(message);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    return text.empty() ? L"错误 " + std::to_wstring(error) : text;
}

// The system's reason is read at once, before any other call can change it.
SaveOutcome FailureOf(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
            return {SaveFailure::Permission, {}};
        case ERROR_WRITE_PROTECT:
            return {SaveFailure::ReadOnlyDisk, {}};
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return {SaveFailure::DiskFull, {}};
        case kDiskQuotaExceeded:
            return {SaveFailure::QuotaFull, {}};
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return {SaveFailure::NameNotAllowed, {}};
        case ERROR_FILENAME_EXCED_RANGE:
            return {SaveFailure::NameTooLong, {}};
        case ERROR_PATH_NOT_FOUND:
            return {SaveFailure::FolderMissing, {}};
        default:
            return {SaveFailure::Other, SystemMessage(error)};
    }
}

// The form the system takes at any length: "\\?\C:\...", "\\?\UNC\server\share\...".
std::wstring ExtendedPath(const std::wstring& path) {
    const std::optional<std::string> extended = ExtendedLengthPath(Narrow(path));
    return extended ? Wide(*extended) : path;
}

// The separator stays, so a name can be appended directly: "C:\a\b.txt" gives "C:\a\". A bare name
// gives an empty folder, which puts the temporary file in the current directory, like the target.
std::wstring FolderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// A file of our own beside the target, created new so that no other file is ever overwritten.
HANDLE CreateTemporaryBeside(const std::wstring& target, std::wstring& name) {
    const std::wstring folder = FolderOf(target);
    const std::wstring stem = L"~kobrana-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        name = folder + stem + std::to_wstring(GetTickCount64() + attempt) + L".tmp";
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        // Another name helps only when this one is taken; any other error ends the search and is
        // left in GetLastError() for the caller.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Puts the written temporary file in the target's place. Over an existing file ReplaceFileW keeps
// what the file had besides its bytes: its ACL, attributes, other streams and creation time; a new
// file is only moved there. The error, or ERROR_SUCCESS.
DWORD PutInPlace(const std::wstring& temporary, const std::wstring& target, bool targetExists) {
    if (targetExists) {
        if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr)) {
            return ERROR_SUCCESS;
        }
        // Gone since it was looked at: then it is a new file after all.
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return GetLastError();
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return GetLastError();
    }
    return ERROR_SUCCESS;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile() takes a 32-bit count, so at most 1 GiB goes out per call: 2.5 GiB takes at
        // least three.
        const auto portion = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        // A call that succeeds but writes nothing would repeat for ever, so it counts as a
        // failure.
        if (!WriteFile(file, bytes.data(), portion, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

SaveOutcome SaveFile(const std::wstring& path, const SavedChunks& chunks) {
    const std::wstring target = ExtendedPath(path);
    // Windows refuses to move a file over a read-only one or a directory; looking first keeps it
    // so where the file system would allow it, writes nothing in vain, and says which it was.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {SaveFailure::IsDirectory, {}};
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return {SaveFailure::ReadOnlyFile, {}};
    }
    std::wstring temporary;
    const HANDLE file = CreateTemporaryBeside(target, temporary);
    if (file == INVALID_HANDLE_VALUE) return FailureOf(GetLastError());
    DWORD error = ERROR_SUCCESS;
    const bool written = chunks([&](std::string_view chunk) {
        if (WriteAll(file, chunk)) return true;
        error = GetLastError();
        return false;
    });
    if (!written && error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
    if (written && !FlushFileBuffers(file)) error = GetLastError();
    if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
    if (error == ERROR_SUCCESS) {
        error = PutInPlace(temporary, target, attributes != INVALID_FILE_ATTRIBUTES);
    }
    if (error == ERROR_SUCCESS) return {};
    // Should the old file have gone to another name without the new one taking its place, the
    // new bytes at least stay.
    if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) DeleteFileW(temporary.c_str());
    return FailureOf(error);
}

SaveOutcome SaveColumnText(const column::ColumnText& text, const std::wstring& path) {
    return SaveFile(
        path, [&text](const ChunkWrite& write) { return column::ForEachSavedChunk(text, write); });
}

std::wstring SaveFailureText(const SaveOutcome& outcome) {
    return Wide(column::SaveFailureText(outcome.failure, Narrow(outcome.detail)));
}

}  // namespace kobrana::win32
