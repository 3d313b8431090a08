#pragma once

#include <windows.h>

#include <string>

#include "column/column_text.h"

namespace kobrana::column {
struct ListingColumns;
struct ListedPaths;
}  // namespace kobrana::column

namespace kobrana::win32 {

/// The title of the box that says why a save failed, for tests that look for it.
inline constexpr wchar_t kSaveFailureBoxTitle[] = L"无法保存";

/// 保存为…: asks for a file name in the user's documents folder, offering `heading`.txt, and
/// writes the column's text there. A failure is told in a box over `owner`, saying why.
void SaveColumnAs(const column::ColumnText& text, const std::wstring& heading, HWND owner);

/// 全部保存为 CSV…: the same, offering 文件列表.csv, for the three columns and their files' facts
/// in one table; `listed` says how the path column's lines name their files.
void SaveListingAsCsv(const column::ListingColumns& columns, const column::ListedPaths& listed,
                      HWND owner);

}  // namespace kobrana::win32
