/*
 * Tells a directory by its attributes; a failed lookup has every bit set, so it is ruled out
 * first.
 */
#include "win32/is_directory.h"

#include <windows.h>

namespace kobrana::win32 {

bool IsDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace kobrana::win32
