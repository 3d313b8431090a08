#pragma once

#include <QString>
#include <functional>

#include "form/save_flow.h"
#include "ui/column_file.h"
#include "ui/column_model.h"

class QWidget;

namespace kobrana::column {
struct ListingColumns;
struct ListedPaths;
}  // namespace kobrana::column

namespace kobrana::ui {

/// Asks for a file name in the user's documents folder as `offer` says, and writes the file there
/// with `write`. A failure is told in a box over `owner`, saying why.
void SaveFileAs(const form::SaveAsOffer& offer, QWidget* owner,
                const std::function<SaveOutcome(const QString& path)>& write);

/// 保存为…: asks for a file name in the user's documents folder, offering `heading`.txt, and
/// writes the column's text there. A failure is told in a box over `owner`, saying why.
void SaveColumnAs(const ColumnText& text, const QString& heading, QWidget* owner);

/// 全部保存为 CSV…: the same, offering 文件列表.csv, for the three columns and their files' facts
/// in one table; `listed` says how the path column's lines name their files.
void SaveListingAsCsv(const column::ListingColumns& columns, const column::ListedPaths& listed,
                      QWidget* owner);

}  // namespace kobrana::ui
