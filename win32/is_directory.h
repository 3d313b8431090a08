#pragma once

#include <string>

namespace kobrana::win32 {

/// Whether `path` names an existing directory, links followed as opening it would follow them.
bool IsDirectory(const std::wstring& path);

}  // namespace kobrana::win32
