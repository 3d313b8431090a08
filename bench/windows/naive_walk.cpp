#include "bench/windows/naive_walk.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace kobrana::bench {
namespace {

bool IsDotOrDotDot(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

std::wstring ExtendedPathOf(const std::string& path) {
    std::wstring wide(path.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                    wide.data(), static_cast<int>(wide.size())));
    while (!wide.empty() && wide.back() == L'\\') wide.pop_back();
    return L"\\\\?\\" + wide;
}

}  // namespace

// Directories wait on a stack rather than in recursion, so that a deep chain needs no deep stack.
std::size_t CountFilesNaively(const std::string& directory) {
    std::size_t files = 0;
    std::vector<std::wstring> waiting{ExtendedPathOf(directory)};
    while (!waiting.empty()) {
        const std::wstring path = std::move(waiting.back());
        waiting.pop_back();
        WIN32_FIND_DATAW entry;
        const HANDLE search =
            FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &entry,
                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            if (IsDotOrDotDot(entry.cFileName)) continue;
            const DWORD attributes = entry.dwFileAttributes;
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                ++files;
            } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
                waiting.push_back(path + L"\\" + entry.cFileName);
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    return files;
}

}  // namespace kobrana::bench
