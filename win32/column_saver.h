#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "column/column_text.h"
#include "form/save_flow.h"
#include "win32/column_file.h"

namespace kobrana::column {
struct ListingColumns;
struct ListedPaths;
}  // namespace kobrana::column

namespace kobrana::win32 {

/// The title of the box that says why a save failed, for tests that look for it.
std::wstring SaveFailureBoxTitle();

/// Asks for a file name in the user's documents folder as `offer` says, and writes the file there
/// with `write`. A failure is told in a box over `owner`, saying why.
void SaveFileAs(const form::SaveAsOffer& offer, HWND owner,
                const std::function<SaveOutcome(const std::wstring& path)>& write);

/// 保存为…: asks for a file name in the user's documents folder, offering `heading`.txt, and
/// writes the column's text there. A failure is told in a box over `owner`, saying why.
void SaveColumnAs(const column::ColumnText& text, const std::wstring& heading, HWND owner);

/// 全部保存为 CSV…: the same, offering 文件列表.csv, for the three columns and their files' facts
/// in one table; `listed` says how the path column's lines name their files.
void SaveListingAsCsv(const column::ListingColumns& columns, const column::ListedPaths& listed,
                      HWND owner);

}  // namespace kobrana::win32
